import QtQuick
import Quillbox.Design

// A colour clip's swatch: the colour in a rounded square with a hairline
// edge. The detail pane's colour preview and Quick Look's colour.
Rectangle {
    id: root

    required property color swatch
    property int side: 120

    width: side
    height: side
    implicitWidth: side
    implicitHeight: side
    radius: QB.playful ? 16 : 10
    color: root.swatch
    border.color: Qt.rgba(0, 0, 0, 0.1)
    border.width: 1
}
