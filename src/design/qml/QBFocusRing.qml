import QtQuick
import Quillbox.Design

// The keyboard focus ring of every control: a 2-wide accent line drawn
// `inset` outside its parent (negative: inside), shown while `shown` holds.
// Put it inside the control it rings, and bind `shown` to the control's
// visualFocus (controls) or activeFocus (plain items):
//     QBFocusRing { shown: control.visualFocus; cornerRadius: 6 }
Rectangle {
    property bool shown: false
    property real inset: 3
    // The control's own corner radius; the ring follows it at its distance.
    property real cornerRadius: QB.playful ? 10 : 6

    objectName: "focusRing"
    anchors.fill: parent
    anchors.margins: -inset
    z: 100
    radius: cornerRadius + inset
    color: "transparent"
    border.color: QB.accent
    // No line while hidden: the scene then holds nothing for it.
    border.width: shown ? 2 : 0
    visible: shown
    // Never takes a click or a key from the control it rings.
    enabled: false
}
