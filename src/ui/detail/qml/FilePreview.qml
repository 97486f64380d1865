import QtQuick
import Quillbox.Design
import Quillbox.Detail

// A file clip: the icon of its file type, 64 square, in a box 240 high,
// with the file's name and folder under it.
PreviewBox {
    id: root

    required property DetailViewModel model

    implicitHeight: 240

    Column {
        anchors.centerIn: parent
        width: parent.width - 32
        spacing: 12

        Item {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 64
            height: 64
            Image {
                id: icon
                objectName: "fileIcon"
                anchors.fill: parent
                source: root.model.fileIconSource
                sourceSize.width: 128
                sourceSize.height: 128
                fillMode: Image.PreserveAspectFit
                asynchronous: true
            }
            QBSymbol {
                anchors.centerIn: parent
                visible: root.model.fileIconSource === ""
                symbol: "doc"
                size: 48
                color: QB.text3
            }
        }
        Text {
            width: parent.width
            visible: root.model.fileExtension !== ""
            horizontalAlignment: Text.AlignHCenter
            text: root.model.fileExtension.toUpperCase() + " File"
            font: QB.systemFont(13)
            color: QB.text2
            elide: Text.ElideMiddle
            textFormat: Text.PlainText
        }
    }
}
