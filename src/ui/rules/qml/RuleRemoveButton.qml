import QtQuick
import QtQuick.Controls.Basic
import Quillbox.Design

// The cross that removes a row, highlighted while the pointer is over it.
AbstractButton {
    id: control

    property string help

    implicitWidth: 24
    implicitHeight: 24
    hoverEnabled: true
    // Tab reaches it; a click leaves the focus where it is.
    focusPolicy: Qt.TabFocus

    Accessible.name: help !== "" ? help : text
    Accessible.onPressAction: if (control.enabled) control.clicked()
    QBToolTip {
        shown: control.hovered && control.help !== ""
        text: control.help
    }

    contentItem: Item {
        QBSymbol {
            anchors.centerIn: parent
            symbol: "xmark"
            size: 11
            color: control.hovered ? QB.text : QB.text3
        }
    }
    background: Rectangle {
        radius: QB.playful ? 10 : 6
        color: control.hovered ? QB.field : "transparent"
    }

    QBFocusRing {
        shown: control.visualFocus
    }
}
