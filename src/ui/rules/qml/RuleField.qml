import QtQuick
import QtQuick.Layouts
import Quillbox.Design

// The text field of the rule views: 28 points high, monospaced for
// patterns, and marked with a red border while `invalid`. Without
// `fixedWidth` it takes the width of its layout cell.
QBTextField {
    id: field

    property bool invalid: false
    property real fixedWidth: -1

    focused: activeFocus || invalid
    Layout.fillWidth: fixedWidth < 0
    Layout.preferredWidth: fixedWidth >= 0 ? fixedWidth : -1
    implicitHeight: 28

    Rectangle {
        anchors.fill: parent
        visible: field.invalid
        radius: QB.playful ? 10 : 6
        color: "transparent"
        border.color: QB.red
        border.width: 2
    }
}
