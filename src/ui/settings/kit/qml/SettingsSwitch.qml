import QtQuick
import Quillbox.Design

// A bare switch, 32 x 18. `isOn` only follows the caller; a tap emits
// toggled(value) with the flipped value for the caller to store.
Item {
    id: root

    property bool isOn: false
    signal toggled(bool value)

    implicitWidth: toggle.implicitWidth
    implicitHeight: toggle.implicitHeight

    QBToggle {
        id: toggle
        checked: root.isOn
        onToggled: value => root.toggled(value)
    }
}
