import QtQuick
import Quillbox.Design
import Quillbox.Clips

// A sensitive-data kind on a square tile: strong secrets in red, personal
// data in magenta, from the family's own palette whatever theme is in force.
Rectangle {
    id: root

    property string kind: "password"
    property real size: 36
    property real iconSize: 18
    readonly property bool red: ItemDisplay.detectorIsRed(kind)

    implicitWidth: size
    implicitHeight: size
    radius: QB.playful ? 10 : 6
    // Hidden (a row's tile of another style), it draws nothing.
    color: !visible ? "transparent" : red ? QB.redSoft : QB.magentaSoft

    QBSymbol {
        objectName: "detectorSymbol"
        anchors.fill: parent
        symbol: ItemDisplay.detectorSymbol(root.kind)
        size: root.iconSize
        color: root.red ? QB.red : QB.magenta
    }
}
