import QtQuick
import Quillbox.Design

// The keyboard focus ring of the controls: an accent outline 3 points
// outside its parent, drawn while `shown` (the control passes its
// visualFocus, or activeFocus when it is not a Control).
Rectangle {
    property bool shown: false
    // The control's own corner radius; the ring follows it at its distance.
    property real cornerRadius: QB.playful ? 10 : 6

    objectName: "focusRing"
    anchors.fill: parent
    anchors.margins: -3
    radius: cornerRadius + 3
    color: "transparent"
    border.color: QB.accent
    border.width: 2
    visible: shown
    z: 100
}
