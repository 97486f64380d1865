import QtQuick
import Quillbox.Design

// One drawn key with a label ("Ctrl", "Shift", "Esc", …): square for a single
// character, wider for longer labels, never narrower than it is high.
Rectangle {
    id: root

    property string label
    // Font size of the label.
    property real size: 11
    // Height of the key, and its smallest width.
    property real keyHeight: 18

    implicitWidth: Math.max(keyHeight, text.implicitWidth + 10)
    implicitHeight: keyHeight
    radius: QB.playful ? 6 : 4
    color: QB.keycap
    border.color: QB.line2
    border.width: 1

    Text {
        id: text
        anchors.centerIn: parent
        text: QB.keyLabel(root.label)
        font: QB.systemFont(root.size, Font.Medium)
        color: QB.text2
        textFormat: Text.PlainText
    }
}
