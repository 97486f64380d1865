import QtQuick
import Quillbox.Design
import Quillbox.Detail
import Quillbox.History

// Quick Look's image: the whole picture fitted to the area, or why it is not there.
Item {
    id: root

    required property QuickLookViewModel look

    PreviewPicture {
        objectName: "quickLookImage"
        anchors.fill: parent
        pictureState: root.look.imageState
        source: root.look.imageSource
    }
    Text {
        anchors.centerIn: parent
        visible: root.look.imageState === DetailStates.PictureFailed
        text: "Unable to load image"
        font: QB.systemFont(13)
        color: QB.text3
    }
}
