import QtQuick
import Quillbox.Design

// The box of the text and file previews: the content colour, rounded, with
// a hairline border drawn over what it holds.
Item {
    id: root

    default property alias content: inner.data

    Rectangle {
        anchors.fill: parent
        radius: QB.playful ? 16 : 10
        color: QB.content
    }
    Item {
        id: inner
        anchors.fill: parent
        anchors.margins: 1
        clip: true
    }
    Rectangle {
        anchors.fill: parent
        radius: QB.playful ? 16 : 10
        color: "transparent"
        border.color: QB.line
        border.width: 1
    }
}
