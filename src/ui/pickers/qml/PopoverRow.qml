import QtQuick
import QtQuick.Layouts
import Quillbox.Clips
import Quillbox.Design

// One clip in the tray popover: its tile, title (and pin), the meta line and
// the key hint; the whole row pastes the clip when clicked.
Rectangle {
    id: row

    required property int index
    required property string title
    required property bool monospaced
    required property bool isPinned
    required property string kind
    required property int tileStyle
    required property color tileColor
    required property string tileDetector
    required property string tileThumbnail
    required property string sourceApp
    required property string usage
    required property string extra
    required property int extraColor
    required property string shortcut
    required property string accessibilityLabel
    required property bool isSelected

    // The pointer moved over the row (global position), or the row was clicked.
    signal pointerMoved(point position)
    signal clicked()

    QBTintColors {
        id: extraColors
        tint: row.extraColor
    }

    objectName: "popoverRow" + index
    implicitHeight: 48
    radius: QB.playful ? 14 : 8
    color: isSelected ? QB.accentSoft : "transparent"
    Accessible.role: Accessible.Button
    Accessible.name: accessibilityLabel
    Accessible.onPressAction: row.clicked()

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 10
        anchors.rightMargin: 10
        spacing: 10

        ClipTile {
            size: 28
            iconSize: 14
            tileStyle: row.tileStyle
            kind: row.kind
            swatch: row.tileColor
            detector: row.tileDetector
            thumbnail: row.tileThumbnail
            thumbnailRadius: 5
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 3

            RowLayout {
                Layout.fillWidth: true
                Layout.preferredHeight: 17
                spacing: 6

                Text {
                    objectName: "title"
                    Layout.fillWidth: true
                    text: row.title
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    font: row.monospaced ? QB.monoFont(12) : QB.systemFont(13, Font.Medium)
                    color: QB.text
                }
                QBSymbol {
                    visible: row.isPinned
                    symbol: "pin.fill"
                    size: 10
                    color: QB.text3
                }
            }
            Row {
                Layout.fillWidth: true
                Layout.preferredHeight: 18
                spacing: 4
                clip: true

                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    visible: row.sourceApp !== ""
                    text: row.sourceApp
                    textFormat: Text.PlainText
                    font: QB.systemFont(11)
                    color: QB.text3
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    visible: row.sourceApp !== ""
                    text: "·"
                    font: QB.systemFont(11)
                    color: QB.text3
                }
                Text {
                    objectName: "usage"
                    anchors.verticalCenter: parent.verticalCenter
                    text: row.usage
                    textFormat: Text.PlainText
                    font: QB.systemFont(11)
                    color: QB.text3
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    visible: row.extra !== ""
                    text: "·"
                    font: QB.systemFont(11)
                    color: QB.text3
                }
                Text {
                    objectName: "extra"
                    anchors.verticalCenter: parent.verticalCenter
                    visible: row.extra !== ""
                    text: row.extra
                    textFormat: Text.PlainText
                    font: QB.systemFont(11, Font.Medium)
                    color: extraColors.fg
                }
            }
        }

        // The key hint: "Paste" and Enter on the selected row, else its shortcut.
        Row {
            visible: row.isSelected
            spacing: 4

            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: "Paste"
                font: QB.look.uiFont(11, Font.Medium)
                color: QB.accentText
            }
            Rectangle {
                anchors.verticalCenter: parent.verticalCenter
                implicitWidth: Math.max(18, enter.implicitWidth + 10)
                implicitHeight: 18
                radius: QB.playful ? 6 : 4
                color: QB.raised
                border.width: 1
                border.color: QB.accentLine

                Text {
                    id: enter
                    anchors.centerIn: parent
                    text: "Enter"
                    font: QB.systemFont(11, Font.Medium)
                    color: QB.text2
                }
            }
        }
        Text {
            objectName: "shortcut"
            visible: !row.isSelected && row.shortcut !== ""
            text: row.shortcut
            font: QB.systemFont(11)
            color: QB.text3
        }
    }

    MouseArea {
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onPositionChanged: mouse => row.pointerMoved(mapToGlobal(mouse.x, mouse.y))
        onEntered: row.pointerMoved(mapToGlobal(mouseX, mouseY))
        onClicked: row.clicked()
    }
}
