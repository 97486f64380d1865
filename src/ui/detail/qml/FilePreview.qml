import QtQuick
import QtQuick.Controls.Basic
import Quillbox.Design
import Quillbox.Detail

// A file clip in a box 240 high: the desktop's thumbnail of the file (or
// the file itself when it is a picture), else the icon of its type with
// "Preview not available" and the kind of file.
PreviewBox {
    id: root

    required property DetailViewModel model
    readonly property string state: root.model.thumbnailState

    implicitHeight: 240

    Rectangle {
        anchors.fill: parent
        color: QB.field
    }
    BusyIndicator {
        anchors.centerIn: parent
        running: root.state === "loading"
        visible: running
    }
    Image {
        objectName: "thumbnail"
        anchors.fill: parent
        anchors.margins: 8
        visible: root.state === "ready"
        source: root.model.thumbnailSource
        fillMode: Image.PreserveAspectFit
        cache: false
        smooth: true
        mipmap: true
    }

    Column {
        objectName: "fileFallback"
        anchors.centerIn: parent
        width: parent.width - 32
        visible: root.state !== "loading" && root.state !== "ready"
        spacing: 16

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
}
