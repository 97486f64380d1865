import QtQuick
import QtQuick.Controls.Basic
import Quillbox.Design

// The tooltip of every control, drawn in the look in force. It shows `delay`
// ms after `shown` turns true (the pointer resting on its control) and hides
// when `shown` falls. A press (anywhere while it shows, or on its control
// when `pressed` follows the control's) puts it away until the pointer
// leaves, and so does what the control opened (`suppressed`): it never
// covers a picker nor comes back after one while the pointer stays.
ToolTip {
    id: tip

    property bool shown
    property bool pressed
    property bool suppressed
    property bool dismissed

    visible: shown && !dismissed && !suppressed && text !== ""
    delay: 600
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    margins: 6
    padding: 0
    leftPadding: 8
    rightPadding: 8
    topPadding: 5
    bottomPadding: 5

    onShownChanged: if (!shown) dismissed = false
    onPressedChanged: if (pressed && shown) dismissed = true
    onSuppressedChanged: dismissed = shown
    // Closed by a press or Escape while still wanted: stays away.
    onClosed: if (shown && !suppressed && text !== "") dismissed = true

    contentItem: Text {
        text: tip.text
        font: QB.systemFont(12)
        color: QB.text
        wrapMode: Text.Wrap
        textFormat: Text.PlainText
    }
    background: Rectangle {
        implicitWidth: 24
        implicitHeight: 22
        radius: QB.playful ? 7 : 5
        color: QB.raised
        border.color: QB.line2
        border.width: 1
    }
}
