import QtQuick
import QtQuick.Layouts
import Quillbox.Design
import Quillbox.History

// The foot of the sidebar: the logo and the name; in the classic family the
// recording card below them, in the playful family a tagline and a card of
// its own around the whole.
Rectangle {
    id: root

    required property SidebarViewModel sidebar

    readonly property real hPad: QB.playful ? 12 : 0
    readonly property real vPad: QB.playful ? 10 : 0

    implicitWidth: column.implicitWidth + 2 * root.hPad
    implicitHeight: column.implicitHeight + 2 * root.vPad
    radius: QB.playful ? 16 : 0
    color: QB.playful ? QB.raised : "transparent"
    border.width: QB.playful ? 2 : 0
    border.color: QB.line

    ColumnLayout {
        id: column
        anchors.fill: parent
        anchors.leftMargin: root.hPad
        anchors.rightMargin: root.hPad
        anchors.topMargin: root.vPad
        anchors.bottomMargin: root.vPad
        spacing: 8

        RowLayout {
            Layout.fillWidth: true
            spacing: 10
            QuillboxLogoView {
                size: 36
                cornerRadius: 9
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 1
                Text {
                    objectName: "productName"
                    text: "Quillbox"
                    font: QB.playful ? QB.fredoka(15, Font.DemiBold) : QB.systemFont(15, Font.DemiBold)
                    color: QB.text
                    textFormat: Text.PlainText
                }
                Text {
                    objectName: "tagline"
                    Layout.fillWidth: true
                    visible: QB.playful
                    text: "Your clipboard, with a quill"
                    font: QB.systemFont(9)
                    color: QB.text3
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    textFormat: Text.PlainText
                }
            }
        }
        RecordingCard {
            Layout.fillWidth: true
            visible: !QB.playful
            sidebar: root.sidebar
        }
    }
}
