import QtQuick
import Quillbox.Design

// The program's logo, `size` square. `iconSize` and `radius` are carried for
// callers; the logo is drawn whole, without a tile or clipping.
Item {
    id: root

    property real size: 30
    property real iconSize: 16
    property real radius: 8

    implicitWidth: size
    implicitHeight: size

    QuillboxLogoView {
        anchors.fill: parent
        size: root.size
        cornerRadius: root.radius
    }
}
