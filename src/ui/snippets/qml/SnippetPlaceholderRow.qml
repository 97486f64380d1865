import QtQuick
import QtQuick.Layouts
import Quillbox.Design
import Quillbox.Snippets

// One placeholder of the editor's table: its chip, what it stands for, and
// what it would fill in as now.
Item {
    id: root

    property string token
    property string description
    property string sample

    Layout.fillWidth: true
    implicitHeight: 36

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        spacing: 12
        Item {
            Layout.preferredWidth: 120
            implicitHeight: 20
            SnippetTokenChip {
                anchors.verticalCenter: parent.verticalCenter
                token: root.token
            }
        }
        Text {
            Layout.fillWidth: true
            text: root.description
            font: QB.systemFont(12)
            color: QB.text2
            elide: Text.ElideRight
            maximumLineCount: 1
            textFormat: Text.PlainText
        }
        Text {
            objectName: "sample"
            Layout.maximumWidth: 160
            horizontalAlignment: Text.AlignRight
            text: root.sample
            font: QB.monoFont(12, Font.Medium)
            color: QB.text
            elide: Text.ElideMiddle
            maximumLineCount: 1
            textFormat: Text.PlainText
        }
    }
}
