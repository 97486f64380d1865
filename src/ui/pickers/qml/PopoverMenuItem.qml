import QtQuick
import QtQuick.Templates as T
import Quillbox.Design

// A plain entry of the popover's menu: its text, highlighted under the pointer.
T.MenuItem {
    id: control

    implicitWidth: Math.max(implicitBackgroundWidth, implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: 26
    leftPadding: 10
    rightPadding: 10
    hoverEnabled: true

    contentItem: Text {
        text: control.text
        font: QB.systemFont(13)
        color: QB.text
        verticalAlignment: Text.AlignVCenter
        textFormat: Text.PlainText
    }
    background: Rectangle {
        implicitWidth: 180
        radius: QB.playful ? 7 : 4
        color: control.highlighted || control.hovered ? QB.accentSoft : "transparent"
    }
}
