import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Quillbox.Design

// The settings rows' small button: medium text on the raised fill, 28 high.
T.AbstractButton {
    id: control

    property string symbol
    // Tooltip text; none when empty.
    property string help

    implicitWidth: label.implicitWidth + 24
    implicitHeight: 28
    hoverEnabled: true
    focusPolicy: Qt.NoFocus

    QBFocusRing {
        shown: control.visualFocus
    }
    opacity: pressed ? 0.8 : 1.0

    Accessible.name: text !== "" ? text : help
    QBToolTip {
        shown: control.hovered && control.help !== ""
        text: control.help
    }

    contentItem: Item {
        QBButtonLabel {
            anchors.centerIn: parent
            symbol: control.symbol
            text: control.text
            iconSize: 12
            font: QB.look.uiFont(12, Font.Medium)
            color: QB.text
        }
    }
    // The label's size, for implicitWidth.
    QBButtonLabel {
        id: label
        visible: false
        symbol: control.symbol
        text: control.text
        iconSize: 12
        font: QB.look.uiFont(12, Font.Medium)
    }

    background: Rectangle {
        radius: QB.playful ? 14 : 6
        color: control.hovered ? QB.field : QB.raised
        border.color: QB.line2
        border.width: QB.playful ? 1.5 : 1
    }
}
