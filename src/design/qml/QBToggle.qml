import QtQuick
import Quillbox.Design

// A label followed by a small capsule switch. Only the switch reacts to taps:
// a tap emits toggled(value) with the flipped value for the caller to store;
// `checked` itself only follows the caller (bindings to it stay intact). The
// label is `text`, or any items given as children. Tab reaches the switch
// (with the focus ring); Space flips it, and so do a screen reader's Toggle
// and Press. A screen reader reads `label`, else `text`, else the title of
// the row it sits in.
Item {
    id: root

    property bool checked: false
    property string text
    property string label
    default property alias labelContent: labelSlot.data
    signal toggled(bool value)

    implicitWidth: row.implicitWidth
    implicitHeight: row.implicitHeight
    activeFocusOnTab: true
    Accessible.role: Accessible.CheckBox
    Accessible.name: {
        if (root.label !== "")
            return root.label
        if (root.text !== "")
            return root.text
        // Else the title of the row (or group) it sits in.
        // A sheet's title names the sheet, not the controls in it.
        for (let p = root.parent; p && p.keepsKeys === undefined; p = p.parent)
            if (typeof p.title === "string" && p.title !== "")
                return p.title
        return ""
    }
    Accessible.checkable: true
    Accessible.checked: root.checked
    // Qt's own action would set `checked` and break the caller's binding.
    Accessible.onToggleAction: root.toggled(!root.checked)
    Accessible.onPressAction: root.toggled(!root.checked)

    Keys.onSpacePressed: root.toggled(!root.checked)

    Row {
        id: row
        spacing: 8

        Item {
            id: labelSlot
            anchors.verticalCenter: parent.verticalCenter
            visible: root.text !== "" || children.length > 0
            implicitWidth: root.text !== "" ? defaultLabel.implicitWidth : childrenRect.width
            implicitHeight: root.text !== "" ? defaultLabel.implicitHeight : childrenRect.height
            width: implicitWidth
            height: implicitHeight
            Text {
                id: defaultLabel
                visible: root.text !== ""
                text: root.text
                font: QB.systemFont(13)
                color: QB.text
                textFormat: Text.PlainText
            }
        }

        Rectangle {
            id: track
            objectName: "track"
            anchors.verticalCenter: parent.verticalCenter
            width: 32
            height: 18
            radius: 9
            color: root.checked ? QB.accent : QB.line2
            Behavior on color { ColorAnimation { duration: 120; easing.type: Easing.OutQuad } }

            Rectangle {
                id: knob
                objectName: "knob"
                y: 2
                x: root.checked ? track.width - width - 2 : 2
                width: 14
                height: 14
                radius: 7
                color: QB.knob
                Behavior on x { NumberAnimation { duration: 120; easing.type: Easing.OutQuad } }
            }

            TapHandler {
                onTapped: root.toggled(!root.checked)
            }
            QBFocusRing {
                shown: root.activeFocus
                cornerRadius: track.radius
            }
        }
    }
}
