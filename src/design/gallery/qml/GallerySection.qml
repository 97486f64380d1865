import QtQuick
import Quillbox.Design

// A captioned block of the gallery.
Column {
    id: root
    property string title
    default property alias content: body.data

    width: parent ? parent.width : implicitWidth
    spacing: 10

    Text {
        text: root.title
        font: QB.look.uiFont(14, Font.Bold)
        color: QB.text
    }
    Column {
        id: body
        width: root.width
        spacing: 12
    }
}
