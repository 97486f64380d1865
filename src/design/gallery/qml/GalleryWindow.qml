import QtQuick
import QtQuick.Window
import Quillbox.Design
import Quillbox.Gallery

Window {
    width: 1240
    height: 1010
    visible: true
    title: "Quillbox controls"
    color: QB.win

    QBThemeRoot {
        anchors.fill: parent
        Flickable {
            contentWidth: width
            contentHeight: gallery.implicitHeight
            clip: true
            GalleryContent { id: gallery; width: parent.width }
        }
    }
}
