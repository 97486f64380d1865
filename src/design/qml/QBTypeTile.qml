import QtQuick
import Quillbox.Design

// The kind's symbol alone on a square tile.
Rectangle {
    id: root

    property string kind: "text"
    property real size: 28
    property real iconSize: 13

    implicitWidth: size
    implicitHeight: size
    radius: QB.playful ? 10 : 6
    color: QB.look.kindBg(kind)

    QBSymbol {
        anchors.fill: parent
        symbol: QB.kindSymbol(root.kind)
        size: root.iconSize
        color: QB.look.kindFg(root.kind)
    }
}
