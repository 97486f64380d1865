import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T
import Quillbox.Design

// A square borderless symbol button with a hover highlight; `active` shows it
// switched on in the accent colours. Tab reaches it (a click gives it no
// focus), ringed; Space or Return presses it.
T.AbstractButton {
    id: control

    property string symbol
    property real size: 28
    property real iconSize: 14
    property bool active: false
    // Symbol colour when not active; QB.text2 when unset.
    property var tint
    // Tooltip text; none when empty.
    property string help

    implicitWidth: size
    implicitHeight: size
    hoverEnabled: true
    focusPolicy: Qt.TabFocus

    Accessible.name: help
    // A screen reader's Press clicks it, as Space does.
    Accessible.onPressAction: if (control.enabled) control.clicked()
    // Return presses it while its ring shows (the keyboard brought the focus).
    Keys.onPressed: event => {
        if ((event.key === Qt.Key_Return || event.key === Qt.Key_Enter) && control.visualFocus
                && (event.modifiers & ~Qt.KeypadModifier) === Qt.NoModifier) {
            event.accepted = true
            control.clicked()
        }
    }
    QBToolTip {
        shown: control.hovered && control.help !== ""
        text: control.help
    }

    contentItem: QBSymbol {
        symbol: control.symbol
        size: control.iconSize
        color: control.active ? QB.accentText : (control.tint !== undefined ? control.tint : QB.text2)
    }

    background: Rectangle {
        radius: QB.playful ? 10 : 6
        color: control.active ? QB.accentSoft
             : control.hovered ? (QB.playful ? QB.well : QB.field) : "transparent"
        border.color: QB.accentLine
        border.width: control.active ? (QB.playful ? 1.5 : 1) : 0
    }

    QBFocusRing {
        shown: control.visualFocus
        radius: (QB.playful ? 10 : 6) + inset
    }
}
