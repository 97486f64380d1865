pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import Quillbox.Clips
import Quillbox.Design
import Quillbox.History

// One clip of the history list: its tile, the title with the search hits
// marked, a pin and the Ctrl+digit hint, the subtitle, and a meta line of
// source application, time, two tags, "Text found" and the expiry countdown.
// Every value comes from the list model's roles; nothing here reads a clip.
HistoryRowItem {
    id: row

    required property int index
    required property string clipId
    required property string kind
    // Code and colours: the title in the monospaced font.
    required property bool monospaced
    required property string title
    required property var titleHighlights
    required property string subtitle
    required property bool isPinned
    required property bool isSelected
    required property string sourceAppName
    required property string shortTime
    required property var tags
    required property bool hasTextFound
    required property var expiresAt
    required property int tileStyle
    required property color tileColor
    required property string tileDetector
    required property string tileThumbnail
    required property string accessibilityLabel
    // The clip is ticked for merging.
    required property bool isTicked

    // Multi-selection is on: the row shows its tick, not the selection.
    required property bool mergeMode
    // The row's accessible actions (Copy, Pin, Delete): its clip, found in
    // `clips`, goes to `actions`.
    required property ClipSource clips
    required property ClipActions actions
    // A tap on the row (with the keyboard's modifiers) and a secondary click.
    signal tapped(int modifiers)
    signal menuRequested(real x, real y)
    // The left button moved the drag distance while held: a drag out begins.
    signal dragRequested()

    readonly property bool highlighted: mergeMode ? isTicked : isSelected
    readonly property string shortcutHint: index < 9 ? "Ctrl+" + (index + 1) : ""
    readonly property bool hasExpiry: expiresAt instanceof Date && !isNaN(expiresAt.getTime())

    implicitHeight: content.implicitHeight + 20

    // The countdown at `now` (read so that the badge redraws with it).
    function remaining(now: date): string {
        return now ? ItemDisplay.formatRemaining(row.expiresAt) : ""
    }

    Accessible.role: Accessible.ListItem
    Accessible.name: accessibilityLabel
    Accessible.selected: isSelected
    Accessible.checkable: mergeMode
    Accessible.checked: mergeMode && isTicked

    // Fill when highlighted; the border on the selected row (in merge mode
    // the row the keys tick).
    Rectangle {
        objectName: "highlight"
        anchors.fill: parent
        radius: QB.playful ? 14 : 8
        color: row.highlighted ? (QB.playful ? QB.look.kindBg("link") : QB.accentSoft) : "transparent"
        border.width: (row.mergeMode ? row.isSelected : row.highlighted) ? (QB.playful ? 2 : 1) : 0
        border.color: QB.playful ? QB.look.kindFg("link") : QB.accentLine
    }

    RowLayout {
        id: content
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        anchors.topMargin: 10
        spacing: 12

        // Merge check box.
        Rectangle {
            objectName: "mergeCheck"
            visible: row.mergeMode
            Layout.alignment: Qt.AlignTop
            Layout.topMargin: 10
            Layout.preferredWidth: 16
            Layout.preferredHeight: 16
            radius: 4
            // Out of multi-selection it draws nothing.
            color: !row.mergeMode ? "transparent" : row.isTicked ? QB.accent : QB.raised
            border.width: row.isTicked || !row.mergeMode ? 0 : 1
            border.color: QB.line2

            QBSymbol {
                anchors.fill: parent
                visible: row.isTicked
                symbol: "checkmark"
                size: 9
                color: QB.onAccent
            }
        }

        ClipTile {
            objectName: "tile"
            Layout.alignment: Qt.AlignTop
            tileStyle: row.tileStyle
            kind: row.kind
            swatch: row.tileColor
            detector: row.tileDetector
            thumbnail: row.tileThumbnail
            size: 36
            iconSize: 18
            thumbnailRadius: QB.playful ? 10 : 6
            thumbnailFill: QB.field
        }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignTop
            spacing: 3

            RowLayout {
                Layout.fillWidth: true
                Layout.preferredHeight: 17
                spacing: 6

                HighlightedText {
                    objectName: "title"
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    text: row.title
                    highlights: row.titleHighlights
                    font: row.monospaced ? QB.monoFont(12) : QB.systemFont(13, Font.Medium)
                    color: QB.text
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
                QBSymbol {
                    objectName: "pin"
                    visible: row.isPinned
                    symbol: "pin.fill"
                    size: 10
                    color: QB.text3
                    Layout.preferredWidth: 10
                    Layout.preferredHeight: 10
                }
                Text {
                    objectName: "shortcutHint"
                    visible: row.shortcutHint !== ""
                    text: row.shortcutHint
                    font: QB.systemFont(11)
                    color: QB.text3
                }
            }

            Text {
                objectName: "subtitle"
                visible: row.subtitle !== ""
                Layout.fillWidth: true
                Layout.preferredHeight: 16
                verticalAlignment: Text.AlignVCenter
                text: row.subtitle
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font: QB.systemFont(12)
                color: QB.text2
            }

            // Meta line.
            RowLayout {
                objectName: "meta"
                Layout.fillWidth: true
                Layout.preferredHeight: 18
                Layout.topMargin: 2
                spacing: 5
                clip: true

                Text {
                    objectName: "sourceApp"
                    visible: row.sourceAppName !== ""
                    Layout.maximumWidth: 120
                    text: row.sourceAppName
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font: QB.systemFont(11)
                    color: QB.text3
                }
                Text {
                    visible: row.sourceAppName !== ""
                    text: "·"
                    font: QB.systemFont(11)
                    color: QB.text3
                }
                Text {
                    objectName: "time"
                    text: row.shortTime
                    font: QB.systemFont(11)
                    color: QB.text3
                }
                // Made anew whenever the row's tags are read again: the pills sit
                // in a Row, which lets go of a removed pill at once (in this
                // nested layout it would be read after its deletion).
                Row {
                    objectName: "tagPills"
                    visible: row.tags.length > 0
                    spacing: 5

                    Repeater {
                        model: row.tags.slice(0, 2)
                        delegate: QBTagPill {
                            required property string modelData
                            tag: modelData
                        }
                    }
                }
                Row {
                    objectName: "textFound"
                    visible: row.hasTextFound
                    spacing: 3
                    QBSymbol {
                        anchors.verticalCenter: parent.verticalCenter
                        symbol: "character"
                        size: 9
                        color: QB.purple
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: "Text found"
                        font: QB.systemFont(11, Font.Medium)
                        color: QB.purple
                    }
                }
                Row {
                    id: expiry
                    objectName: "expiry"
                    visible: row.hasExpiry
                    spacing: 3
                    // Only the badge redraws every second, and only while
                    // its window is on the screen.
                    property date now: new Date()
                    Timer {
                        running: expiry.visible && expiry.Window.visibility !== Window.Hidden
                        onRunningChanged: if (running) expiry.now = new Date()
                        repeat: true
                        interval: 1000
                        onTriggered: expiry.now = new Date()
                    }
                    QBSymbol {
                        anchors.verticalCenter: parent.verticalCenter
                        symbol: "timer"
                        size: 10
                        color: QB.text3
                    }
                    Text {
                        objectName: "expiryText"
                        anchors.verticalCenter: parent.verticalCenter
                        text: row.hasExpiry ? row.remaining(expiry.now) : ""
                        font: QB.systemFont(11, Font.Medium)
                        color: QB.text3
                    }
                }
                Item {
                    Layout.fillWidth: true
                }
            }
        }
    }

    MouseArea {
        id: pointer
        objectName: "pointer"

        property point pressedAt
        property bool dragged: false

        anchors.fill: parent
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        // A drag on a row takes the clip out; the list scrolls by wheel and scroll bar.
        preventStealing: true
        onPressed: mouse => {
            pointer.pressedAt = Qt.point(mouse.x, mouse.y)
            pointer.dragged = false
        }
        onPositionChanged: mouse => {
            if (pointer.dragged || !(mouse.buttons & Qt.LeftButton))
                return
            if (Math.abs(mouse.x - pointer.pressedAt.x) + Math.abs(mouse.y - pointer.pressedAt.y)
                    < Qt.styleHints.startDragDistance)
                return
            pointer.dragged = true
            row.dragRequested()
        }
        onClicked: mouse => {
            if (pointer.dragged)
                return
            if (mouse.button === Qt.RightButton)
                row.menuRequested(mouse.x, mouse.y)
            else
                row.tapped(mouse.modifiers)
        }
    }
}
