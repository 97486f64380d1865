pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Shapes
import Quillbox.Design
import Quillbox.Sheets

// A picture, fitted with its aspect kept, with the text and codes recognised
// in it laid over it: drag over the text to select words (double-click takes
// one word), Ctrl+C or the menu copies them; a code opens its link or copies
// its payload. Until the analysis arrives the picture is shown plainly.
Item {
    id: root

    required property LiveTextViewModel model
    required property url source
    // The picture's corners are rounded over `backdrop`, the colour it stands on.
    property color backdrop: QB.content
    property real cornerRadius: QB.playful ? 15 : 9

    // Where the picture is drawn, for the overlay to follow.
    readonly property rect pictureRect: Qt.rect((picture.width - picture.paintedWidth) / 2,
                                                (picture.height - picture.paintedHeight) / 2,
                                                picture.paintedWidth, picture.paintedHeight)

    activeFocusOnTab: true

    Keys.onPressed: event => {
        if (event.matches(StandardKey.Copy) && root.model.hasSelection) {
            root.model.copySelection()
            event.accepted = true
        } else if (event.matches(StandardKey.SelectAll) && root.model.hasAnalysis) {
            root.model.selectAll()
            event.accepted = true
        } else if (event.key === Qt.Key_Escape && root.model.hasSelection) {
            root.model.clearSelection()
            event.accepted = true
        }
    }

    Image {
        id: picture
        objectName: "picture"
        anchors.fill: parent
        source: root.source
        fillMode: Image.PreserveAspectFit
        cache: false
        smooth: true
        mipmap: true
    }

    // Rounds the picture's corners: what lies outside them takes the backdrop.
    Shape {
        id: corners
        objectName: "pictureCorners"
        readonly property real r: Math.min(root.cornerRadius, width / 2, height / 2)
        x: root.pictureRect.x
        y: root.pictureRect.y
        width: root.pictureRect.width
        height: root.pictureRect.height
        visible: picture.status === Image.Ready

        ShapePath {
            fillColor: root.backdrop
            strokeWidth: -1
            startX: 0
            startY: 0
            PathLine { x: corners.r; y: 0 }
            PathArc { x: 0; y: corners.r; radiusX: corners.r; radiusY: corners.r; direction: PathArc.Counterclockwise }
            PathLine { x: 0; y: 0 }
        }
        ShapePath {
            fillColor: root.backdrop
            strokeWidth: -1
            startX: corners.width
            startY: 0
            PathLine { x: corners.width; y: corners.r }
            PathArc { x: corners.width - corners.r; y: 0; radiusX: corners.r; radiusY: corners.r; direction: PathArc.Counterclockwise }
            PathLine { x: corners.width; y: 0 }
        }
        ShapePath {
            fillColor: root.backdrop
            strokeWidth: -1
            startX: corners.width
            startY: corners.height
            PathLine { x: corners.width - corners.r; y: corners.height }
            PathArc { x: corners.width; y: corners.height - corners.r; radiusX: corners.r; radiusY: corners.r; direction: PathArc.Counterclockwise }
            PathLine { x: corners.width; y: corners.height }
        }
        ShapePath {
            fillColor: root.backdrop
            strokeWidth: -1
            startX: 0
            startY: corners.height
            PathLine { x: 0; y: corners.height - corners.r }
            PathArc { x: corners.r; y: corners.height; radiusX: corners.r; radiusY: corners.r; direction: PathArc.Counterclockwise }
            PathLine { x: 0; y: corners.height }
        }
    }

    Item {
        id: overlay
        objectName: "liveTextOverlay"
        x: root.pictureRect.x
        y: root.pictureRect.y
        width: root.pictureRect.width
        height: root.pictureRect.height
        visible: root.model.hasAnalysis

        // The lines, shown faintly while the pointer is over the picture.
        Repeater {
            model: root.model.lines
            delegate: Rectangle {
                required property real boxX
                required property real boxY
                required property real boxWidth
                required property real boxHeight
                x: boxX * overlay.width - 3
                y: boxY * overlay.height - 2
                width: boxWidth * overlay.width + 6
                height: boxHeight * overlay.height + 4
                radius: 3
                color: "transparent"
                border.color: QB.accentLine
                border.width: 1
                visible: textArea.containsMouse && !root.model.hasSelection
            }
        }

        // The selected words, as bands that join across the gaps of a line;
        // drawn opaque in a translucent layer so that joins do not darken.
        Item {
            anchors.fill: parent
            opacity: 0.35
            layer.enabled: root.model.hasSelection
            Repeater {
                model: root.model.words
                delegate: Rectangle {
                    required property real boxX
                    required property bool selected
                    required property real selectionRight
                    required property real lineTop
                    required property real lineHeight
                    objectName: "wordBox"
                    x: boxX * overlay.width - 2
                    y: lineTop * overlay.height - 2
                    width: (selectionRight - boxX) * overlay.width + 4
                    height: lineHeight * overlay.height + 4
                    radius: 2
                    color: QB.accent
                    visible: selected
                }
            }
        }

        MouseArea {
            id: textArea
            objectName: "textArea"
            anchors.fill: parent
            acceptedButtons: Qt.LeftButton | Qt.RightButton
            hoverEnabled: true
            // A press here never moves the window.
            preventStealing: true

            property int anchorWord: -1

            function wordAt(mouse, nearest) {
                return root.model.wordAt(mouse.x / width, mouse.y / height, nearest)
            }

            onPositionChanged: mouse => {
                if (pressed && anchorWord >= 0) {
                    root.model.select(anchorWord, wordAt(mouse, true))
                    return
                }
                cursorShape = wordAt(mouse, false) >= 0 ? Qt.IBeamCursor : Qt.ArrowCursor
            }
            onPressed: mouse => {
                root.forceActiveFocus()
                const word = wordAt(mouse, false)
                if (mouse.button === Qt.RightButton) {
                    if (word >= 0 && !root.model.hasSelection)
                        root.model.select(word, word)
                    if (root.model.hasSelection)
                        textMenu.popup()
                    return
                }
                anchorWord = word
                if (word >= 0)
                    root.model.select(word, word)
                else
                    root.model.clearSelection()
            }
            onReleased: anchorWord = -1
            onDoubleClicked: mouse => {
                const word = wordAt(mouse, false)
                if (word >= 0)
                    root.model.select(word, word)
            }
        }

        // The codes, outlined, each with its name; a click offers its actions.
        Repeater {
            model: root.model.codes
            delegate: Rectangle {
                id: codeBox
                required property int index
                required property string name
                required property real boxX
                required property real boxY
                required property real boxWidth
                required property real boxHeight
                required property bool openable
                objectName: "codeBox"
                x: boxX * overlay.width
                y: boxY * overlay.height
                width: boxWidth * overlay.width
                height: boxHeight * overlay.height
                radius: 4
                color: codeHover.hovered ? Qt.rgba(QB.accent.r, QB.accent.g, QB.accent.b, 0.12) : "transparent"
                border.color: QB.accent
                border.width: 2

                Rectangle {
                    anchors.horizontalCenter: parent.horizontalCenter
                    anchors.top: parent.bottom
                    anchors.topMargin: 4
                    width: codeName.implicitWidth + 12
                    height: 18
                    radius: 9
                    color: QB.accent
                    Text {
                        id: codeName
                        anchors.centerIn: parent
                        text: codeBox.name
                        textFormat: Text.PlainText
                        font: QB.systemFont(10, Font.DemiBold)
                        color: QB.onAccent
                    }
                }
                HoverHandler {
                    id: codeHover
                    cursorShape: Qt.PointingHandCursor
                }
                MouseArea {
                    anchors.fill: parent
                    acceptedButtons: Qt.LeftButton | Qt.RightButton
                    onClicked: {
                        root.forceActiveFocus()
                        codeMenu.row = codeBox.index
                        codeMenu.openable = codeBox.openable
                        codeMenu.popup()
                    }
                }
            }
        }
    }

    QBMenu {
        id: textMenu
        objectName: "textMenu"
        QBMenuItem {
            text: "Copy"
            onTriggered: root.model.copySelection()
        }
        QBMenuItem {
            text: "Select All"
            onTriggered: root.model.selectAll()
        }
    }
    QBMenu {
        id: codeMenu
        objectName: "codeMenu"
        property int row: -1
        property bool openable: false
        QBMenuItem {
            text: "Open Link"
            enabled: codeMenu.openable
            onTriggered: root.model.openCode(codeMenu.row)
        }
        QBMenuItem {
            text: "Copy"
            onTriggered: root.model.copyCode(codeMenu.row)
        }
    }
}
