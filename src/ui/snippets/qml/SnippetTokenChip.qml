import QtQuick
import Quillbox.Design

// A placeholder token shown as a small accent badge.
Rectangle {
    id: root

    property string token

    implicitWidth: label.implicitWidth + 12
    implicitHeight: 20
    radius: 4
    color: QB.accentSoft

    Text {
        id: label
        anchors.centerIn: parent
        text: root.token
        font: QB.monoFont(12, Font.Medium)
        color: QB.accentText
        textFormat: Text.PlainText
    }
}
