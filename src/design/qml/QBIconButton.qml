import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T
import Quillbox.Design

// A square borderless symbol button with a hover highlight; `active` shows it
// switched on in the accent colours. It takes no focus unless the caller
// gives it a focusPolicy; then it is ringed while it has the keyboard focus.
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
    focusPolicy: Qt.NoFocus

    Accessible.name: help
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
