import QtQuick
import Quillbox.Design

// A footer button of the onboarding window, ringed in the accent while the
// keyboard focus is on it.
QBButton {
    id: control

    buttonHeight: 32

    Rectangle {
        anchors.fill: parent
        anchors.margins: -3
        radius: QB.playful ? height / 2 : 9
        color: "transparent"
        border.color: QB.accent
        border.width: 2
        visible: control.visualFocus
    }
}
