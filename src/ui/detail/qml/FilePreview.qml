import QtQuick
import Quillbox.Design
import Quillbox.Detail

// A file clip in a box 240 high: the desktop's thumbnail of the file (or
// the file itself when it is a picture), else the icon of its type with
// "Preview not available" and the kind of file.
PreviewBox {
    id: root

    required property DetailPreviewModel preview
    readonly property int pictureState: root.preview.thumbnailState

    implicitHeight: 240

    Rectangle {
        anchors.fill: parent
        color: QB.field
    }
    PreviewPicture {
        objectName: "thumbnail"
        anchors.fill: parent
        anchors.margins: 8
        pictureState: root.pictureState
        source: root.preview.thumbnailSource
    }

    Column {
        objectName: "fileFallback"
        anchors.centerIn: parent
        width: parent.width - 32
        visible: root.pictureState !== DetailStates.PictureLoading && root.pictureState !== DetailStates.PictureReady
        spacing: 16

        Item {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 64
            height: 64
            Image {
                id: icon
                objectName: "fileIcon"
                anchors.fill: parent
                // Not read for a clip this preview does not show.
                source: root.visible ? root.preview.fileIconSource : ""
                sourceSize.width: 128
                sourceSize.height: 128
                fillMode: Image.PreserveAspectFit
                asynchronous: true
            }
            QBSymbol {
                anchors.centerIn: parent
                visible: root.preview.fileIconSource === ""
                symbol: "doc"
                size: 48
                color: QB.text3
            }
        }
        Column {
            width: parent.width
            spacing: 4
            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: "Preview not available"
                font: QB.systemFont(16, Font.DemiBold)
                color: QB.text2
                textFormat: Text.PlainText
            }
            Text {
                width: parent.width
                visible: root.preview.fileExtension !== ""
                horizontalAlignment: Text.AlignHCenter
                text: root.preview.fileExtension.toUpperCase() + " File"
                font: QB.systemFont(13)
                color: QB.text2
                elide: Text.ElideMiddle
                textFormat: Text.PlainText
            }
        }
    }
}
