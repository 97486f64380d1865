import QtQuick
import Quillbox.Design

// A tag as it will look, in the pair of its colour.
Rectangle {
    id: root

    property string name
    // A tag colour's raw value.
    property string colorName: "blue"
    readonly property var colors: QB.look.tagColorPair(root.colorName)

    implicitWidth: label.implicitWidth + 14
    implicitHeight: 18
    radius: height / 2
    color: root.colors.bg

    Text {
        id: label
        objectName: "chipText"
        anchors.centerIn: parent
        width: Math.min(implicitWidth, root.width - 14)
        text: root.name
        font: QB.look.uiFont(11, Font.Medium)
        color: root.colors.fg
        elide: Text.ElideRight
        maximumLineCount: 1
        textFormat: Text.PlainText
    }
}
