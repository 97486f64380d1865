pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Shapes
import Quillbox.Design
import Quillbox.Sheets

// A picture, fitted with its aspect kept, with the text and codes recognised
// in it laid over it: drag over the text to select words (double-click takes
// one word, a third click its line), Ctrl+C or the menu copies them; the web
// addresses, e-mail addresses and phone numbers in the text are underlined
// and, like the codes, offer their actions on a click (or, once Tab has
// reached them, on Space, Enter or the Menu key). Until the analysis arrives
// the picture is shown plainly.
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
    Accessible.role: Accessible.Graphic
    Accessible.name: "Image"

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
        } else if (root.isMenuKey(event) && root.model.hasSelection) {
            textMenu.word = -1
            textMenu.popup(root, root.width / 2, root.height / 2)
            event.accepted = true
        }
    }

    function isMenuKey(event: var): bool {
        return event.key === Qt.Key_Menu || (event.key === Qt.Key_F10 && (event.modifiers & Qt.ShiftModifier))
    }
    // The keys that open the actions of a marked datum or code.
    function opensMenu(event: var): bool {
        return root.isMenuKey(event) || event.key === Qt.Key_Return || event.key === Qt.Key_Enter
            || event.key === Qt.Key_Space
    }

    // Opens the actions of the detected datum `row`, at the pointer or, from
    // the keys or a screen reader, under `item`.
    function showDetectedMenu(row: int, item: Item) {
        detectedMenu.row = row
        detectedMenu.kind = root.model.detectedKind(row)
        detectedMenu.openable = root.model.detectedOpenable(row)
        if (item)
            detectedMenu.popup(item, 0, item.height + 4)
        else
            detectedMenu.popup()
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

        // The text recognised, for a screen reader (not drawn: the picture
        // shows it).
        TextEdit {
            objectName: "liveTextText"
            anchors.fill: parent
            visible: root.model.text !== ""
            text: root.model.text
            textFormat: TextEdit.PlainText
            readOnly: true
            activeFocusOnPress: false
            color: "transparent"
            clip: true
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }

        // The web addresses, e-mail addresses and phone numbers, underlined.
        // Buttons for the keys and screen readers (the pointer's clicks come
        // through the text area above them, which also drags over them).
        Repeater {
            model: root.model.detected
            delegate: AbstractButton {
                id: datum
                required property int index
                required property var model
                required property string name
                required property real boxX
                required property real boxY
                required property real boxWidth
                required property real boxHeight
                objectName: "detectedBox"
                text: datum.model.text
                x: boxX * overlay.width - 2
                y: boxY * overlay.height - 2
                width: boxWidth * overlay.width + 4
                height: boxHeight * overlay.height + 4
                focusPolicy: Qt.TabFocus
                Accessible.name: datum.name + ": " + datum.text
                Accessible.onPressAction: datum.clicked()
                onClicked: root.showDetectedMenu(datum.index, datum)
                Keys.onPressed: event => {
                    if (root.opensMenu(event)) {
                        datum.clicked()
                        event.accepted = true
                    }
                }

                background: Item {
                    Rectangle {
                        anchors.fill: parent
                        radius: 3
                        color: Qt.rgba(QB.accent.r, QB.accent.g, QB.accent.b, 0.12)
                        visible: textArea.hoveredDetected === datum.index || datum.visualFocus
                    }
                    Rectangle {
                        objectName: "underline"
                        anchors.left: parent.left
                        anchors.right: parent.right
                        anchors.bottom: parent.bottom
                        anchors.leftMargin: 2
                        anchors.rightMargin: 2
                        height: 2
                        radius: 1
                        color: QB.accent
                    }
                }
                contentItem: Item {}
                QBFocusRing {
                    shown: datum.visualFocus
                    inset: 1
                    cornerRadius: 3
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
            property point pressPoint
            property bool dragging: false
            property int pressedDetected: -1
            property int hoveredDetected: -1

            function wordAt(mouse, nearest) {
                return root.model.wordAt(mouse.x / width, mouse.y / height, nearest)
            }
            function detectedAt(mouse) {
                return root.model.detectedAt(mouse.x / width, mouse.y / height)
            }

            onPositionChanged: mouse => {
                if (pressed && (mouse.buttons & Qt.LeftButton)) {
                    if (!dragging && Math.hypot(mouse.x - pressPoint.x, mouse.y - pressPoint.y) < Qt.styleHints.startDragDistance)
                        return
                    dragging = true
                    // Begun beside the words: from the word nearest to where it began.
                    if (anchorWord < 0)
                        anchorWord = root.model.wordAt(pressPoint.x / width, pressPoint.y / height, true)
                    if (anchorWord >= 0)
                        root.model.select(anchorWord, wordAt(mouse, true))
                    return
                }
                hoveredDetected = detectedAt(mouse)
                cursorShape = hoveredDetected >= 0 ? Qt.PointingHandCursor
                            : wordAt(mouse, false) >= 0 ? Qt.IBeamCursor : Qt.ArrowCursor
            }
            onExited: hoveredDetected = -1
            onPressed: mouse => {
                root.forceActiveFocus()
                const word = wordAt(mouse, false)
                if (mouse.button === Qt.RightButton) {
                    const datum = detectedAt(mouse)
                    if (datum >= 0 && !root.model.hasSelection) {
                        root.showDetectedMenu(datum, null)
                        return
                    }
                    if (word >= 0 && !root.model.hasSelection)
                        root.model.select(word, word)
                    if (root.model.hasSelection) {
                        textMenu.word = word
                        textMenu.popup()
                    }
                    return
                }
                pressPoint = Qt.point(mouse.x, mouse.y)
                dragging = false
                if (root.model.tripleClickWord(word)) {
                    anchorWord = -1
                    pressedDetected = -1
                    return
                }
                anchorWord = word
                // A click on an address or number acts on it; a drag selects.
                pressedDetected = detectedAt(mouse)
                if (pressedDetected >= 0)
                    return
                if (word >= 0)
                    root.model.select(word, word)
                else
                    root.model.clearSelection()
            }
            onReleased: mouse => {
                if (mouse.button === Qt.LeftButton && !dragging && pressedDetected >= 0)
                    root.showDetectedMenu(pressedDetected, null)
                anchorWord = -1
                dragging = false
                pressedDetected = -1
            }
            onDoubleClicked: mouse => {
                const word = wordAt(mouse, false)
                if (word >= 0 && detectedAt(mouse) < 0)
                    root.model.doubleClickWord(word)
            }
        }

        // The codes, outlined, each with its name; a click offers its actions.
        Repeater {
            model: root.model.codes
            delegate: AbstractButton {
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
                focusPolicy: Qt.TabFocus
                hoverEnabled: true
                Accessible.name: codeBox.name
                Accessible.onPressAction: codeBox.clicked()
                // Under the code, below its name.
                onClicked: {
                    if (!codeBox.activeFocus)
                        root.forceActiveFocus()
                    codeMenu.row = codeBox.index
                    codeMenu.openable = codeBox.openable
                    codeMenu.popup(codeBox, 0, codeBox.height + 24)
                }
                Keys.onPressed: event => {
                    if (root.opensMenu(event)) {
                        codeBox.clicked()
                        event.accepted = true
                    }
                }
                TapHandler {
                    acceptedButtons: Qt.RightButton
                    onTapped: codeBox.clicked()
                }

                background: Rectangle {
                    radius: 4
                    color: codeBox.hovered ? Qt.rgba(QB.accent.r, QB.accent.g, QB.accent.b, 0.12) : "transparent"
                    border.color: QB.accent
                    border.width: 2
                }
                contentItem: Item {}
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
                    cursorShape: Qt.PointingHandCursor
                }
                QBFocusRing {
                    shown: codeBox.visualFocus
                    inset: 2
                    cornerRadius: 4
                }
            }
        }
    }

    QBMenu {
        id: textMenu
        objectName: "textMenu"
        // The word the menu was opened on; -1: the selection's first word.
        property int word: -1
        QBMenuItem {
            text: "Copy"
            shortcut: "Ctrl+C"
            onTriggered: root.model.copySelection()
        }
        QBMenuItem {
            text: "Select Line"
            onTriggered: root.model.selectLine(textMenu.word)
        }
        QBMenuItem {
            text: "Select All"
            shortcut: "Ctrl+A"
            onTriggered: root.model.selectAll()
        }
    }
    QBMenu {
        id: detectedMenu
        objectName: "detectedMenu"
        property int row: -1
        property int kind: -1
        property bool openable: false
        QBMenuItem {
            text: "Open Link"
            shown: detectedMenu.kind === LiveTextBoxModel.Link
            enabled: detectedMenu.openable
            onTriggered: root.model.openDetected(detectedMenu.row)
        }
        QBMenuItem {
            text: "New Email"
            shown: detectedMenu.kind === LiveTextBoxModel.Email
            enabled: detectedMenu.openable
            onTriggered: root.model.openDetected(detectedMenu.row)
        }
        QBMenuItem {
            text: detectedMenu.kind === LiveTextBoxModel.Link ? "Copy Link"
                : detectedMenu.kind === LiveTextBoxModel.Email ? "Copy Email Address" : "Copy Phone Number"
            onTriggered: root.model.copyDetected(detectedMenu.row)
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

    // Ctrl+A and Ctrl+C work on its text while it has the keys.
    QBFocusRing {
        shown: root.activeFocus
        x: root.pictureRect.x - inset
        y: root.pictureRect.y - inset
        width: root.pictureRect.width + 2 * inset
        height: root.pictureRect.height + 2 * inset
        anchors.fill: undefined
        cornerRadius: root.cornerRadius
    }
}
