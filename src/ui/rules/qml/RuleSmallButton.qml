import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Quillbox.Design

// A small button of the rule views, 28 points high: the text (after an
// optional symbol) on the accent when `primary`, else on the raised surface.
AbstractButton {
    id: control

    property bool primary: false
    property string symbol
    property string help

    implicitWidth: contentItem.implicitWidth + 24
    implicitHeight: 28
    leftPadding: 12
    rightPadding: 12
    hoverEnabled: true
    activeFocusOnTab: true
    font: QB.systemFont(12, Font.Medium)
    opacity: enabled ? (pressed ? 0.8 : 1) : 0.5

    QBToolTip {
        shown: control.hovered && control.help !== ""
        text: control.help
    }

    // Return presses it too; Ctrl+Return goes on to the sheet's Save.
    Keys.onPressed: event => {
        if ((event.key === Qt.Key_Return || event.key === Qt.Key_Enter)
                && (event.modifiers & ~Qt.KeypadModifier) === Qt.NoModifier) {
            event.accepted = true
            clicked()
        }
    }

    contentItem: RowLayout {
        spacing: 6
        QBSymbol {
            visible: control.symbol !== ""
            symbol: control.symbol
            size: 12
            color: control.primary ? QB.onAccent : QB.text
        }
        Text {
            Layout.alignment: Qt.AlignHCenter
            text: control.text
            textFormat: Text.PlainText
            font: control.font
            color: control.primary ? QB.onAccent : QB.text
        }
    }
    background: Rectangle {
        radius: QB.playful ? 14 : 6
        color: control.primary ? QB.accent : QB.raised
        border.color: QB.line2
        border.width: control.primary ? 0 : 1
    }

    QBFocusRing {
        shown: control.activeFocus
        cornerRadius: QB.playful ? 14 : 6
    }
}
