import QtQuick
import Quillbox.Design
import Quillbox.Detail

// A picture of the previews' image cache (decoded off the main thread, once
// per clip and box), fitted to the item with its aspect kept: a spinner
// while it is decoded, nothing when it does not load (the view around it
// says why). The detail pane's file thumbnails and Quick Look's images.
Item {
    id: root

    required property int pictureState
    required property string source

    DetailImageProviders {}

    QBSpinner {
        anchors.centerIn: parent
        running: root.pictureState === DetailStates.PictureLoading
        visible: running
    }
    Image {
        objectName: "picture"
        anchors.fill: parent
        visible: root.pictureState === DetailStates.PictureReady
        source: root.source
        fillMode: Image.PreserveAspectFit
        cache: false
        smooth: true
        mipmap: true
    }
}
