import QtQuick
import Quillbox.Design

// One large key cap of the shortcut step: a single character on a square
// cap, a key word ("Ctrl", "Space") smaller on a wider one.
Rectangle {
    id: root

    property string label

    // Counted by code point, so a glyph such as "⌫" is one character.
    readonly property bool single: [...label].length <= 1

    implicitWidth: single ? 56 : Math.max(72, Math.ceil(text.implicitWidth) + 32)
    implicitHeight: 56
    radius: 10
    color: QB.raised
    border.color: QB.line2
    border.width: 1

    Text {
        id: text
        anchors.centerIn: parent
        text: root.label
        font: QB.systemFont(root.single ? 22 : 15, Font.Medium)
        color: QB.text
        textFormat: Text.PlainText
    }
}
