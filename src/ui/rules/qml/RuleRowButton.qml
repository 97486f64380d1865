import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import QtQuick.Layouts
import Quillbox.Design

// The small pill button of the rules pane: 24 high, 12-point medium text
// after an optional symbol, on the raised colour with a line. Tab reaches it
// (a click gives it no focus), ringed; Space or Return presses it.
T.AbstractButton {
    id: control

    property string symbol
    property string help

    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: 24
    leftPadding: 9
    rightPadding: 9
    hoverEnabled: true
    focusPolicy: Qt.TabFocus
    font: QB.systemFont(12, Font.Medium)
    opacity: !enabled ? 0.5 : pressed ? 0.8 : 1.0

    Accessible.name: help !== "" ? help : text
    // A screen reader's Press clicks it, as Space does.
    Accessible.onPressAction: if (control.enabled) control.clicked()
    Keys.onPressed: event => {
        if ((event.key === Qt.Key_Return || event.key === Qt.Key_Enter)
                && (event.modifiers & ~Qt.KeypadModifier) === Qt.NoModifier) {
            event.accepted = true
            control.clicked()
        }
    }
    QBFocusRing {
        shown: control.visualFocus
        cornerRadius: QB.playful ? 10 : 6
    }
    QBToolTip {
        shown: control.hovered && control.help !== ""
        text: control.help
    }

    contentItem: RowLayout {
        spacing: 5
        QBSymbol {
            visible: control.symbol !== ""
            symbol: control.symbol
            size: 11
            color: QB.text
        }
        Text {
            text: control.text
            textFormat: Text.PlainText
            font: control.font
            color: QB.text
        }
    }
    background: Rectangle {
        radius: QB.playful ? 10 : 6
        color: QB.raised
        border.color: QB.line2
        border.width: 1
    }
}
