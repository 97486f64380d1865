import QtQuick
import QtQuick.Templates as T
import Quillbox.Design

// The small button of panes, pages and sheets: 28 high, an optional symbol
// and the label in 12-point medium type, on the raised colour with a line
// (the field colour under the pointer), or filled with the accent when
// `primary`; red when `destructive`. Pressed it dims to 0.8, disabled to 0.5. `help` is its tooltip,
// and its accessible name when it has no text. Tab reaches it, ringed; Space
// or Return presses it (Ctrl+Return goes on, to a sheet's Save). A caller's
// own contentItem keeps its font and colours.
T.AbstractButton {
    id: control

    property bool primary: false
    property string symbol
    property string help
    // Its action destroys something: the label in red.
    property bool destructive: false

    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: 28
    leftPadding: primary ? 14 : 12
    rightPadding: primary ? 14 : 12
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    font: QB.systemFont(12, Font.Medium)
    opacity: !enabled ? 0.5 : pressed ? 0.8 : 1.0

    Accessible.name: text !== "" ? text : help
    // A screen reader's Press clicks it, as Space does.
    Accessible.onPressAction: if (control.enabled) control.clicked()
    QBToolTip {
        shown: control.hovered && control.help !== ""
        text: control.help
    }

    Keys.onPressed: event => {
        if ((event.key === Qt.Key_Return || event.key === Qt.Key_Enter)
                && (event.modifiers & ~Qt.KeypadModifier) === Qt.NoModifier) {
            event.accepted = true
            control.clicked()
        }
    }

    contentItem: Item {
        // The label's size (an id here would make the deferred item immediate).
        implicitWidth: children[0].implicitWidth
        implicitHeight: children[0].implicitHeight
        QBButtonLabel {
            anchors.centerIn: parent
            symbol: control.symbol
            text: control.text
            iconSize: 12
            font: control.font
            color: control.primary ? QB.onAccent : control.destructive ? QB.red : QB.text
        }
    }

    background: Rectangle {
        objectName: "background"
        radius: QB.playful ? 10 : 6
        color: control.primary ? QB.accent : control.hovered ? QB.field : QB.raised
        border.color: QB.line2
        border.width: control.primary ? 0 : 1
    }

    QBFocusRing {
        shown: control.visualFocus
        cornerRadius: QB.playful ? 10 : 6
    }
}
