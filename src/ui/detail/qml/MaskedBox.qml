import QtQuick
import Quillbox.Design
import Quillbox.Detail

// What a concealed clip shows in place of its content: a note that a rule
// masks it and the Reveal button.
Rectangle {
    id: root

    required property DetailViewModel model

    implicitHeight: column.implicitHeight + 56
    radius: QB.playful ? 16 : 10
    color: QB.content
    border.color: QB.line
    border.width: 1

    Column {
        id: column
        x: 40
        y: 28
        width: root.width - 80
        spacing: 12

        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 40
            height: 40
            radius: QB.playful ? 16 : 10
            color: QB.graySoft
            QBSymbol {
                anchors.centerIn: parent
                symbol: "eye.slash"
                size: 18
                color: QB.text2
            }
        }
        Column {
            width: parent.width
            spacing: 4
            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: "Content hidden"
                font: QB.playful ? QB.fredoka(13, Font.DemiBold) : QB.systemFont(13, Font.DemiBold)
                color: QB.text
                textFormat: Text.PlainText
            }
            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: "A rule masks this copy in the list and previews. Copy and paste still use the real content."
                font: QB.systemFont(12)
                color: QB.text2
                wrapMode: Text.WordWrap
                textFormat: Text.PlainText
            }
        }
        RevealButton {
            anchors.horizontalCenter: parent.horizontalCenter
            help: "Show the content until you select another item"
            onClicked: root.model.reveal()
        }
    }
}
