import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Quillbox.Design

// One round colour choice, 22 points: a ring around a dot while selected,
// a plain dot else. A screen reader reads it as an item of its list of
// colours, selected while it is.
T.ItemDelegate {
    id: control

    property color swatchColor
    property bool selected: false
    // Tooltip; none when empty.
    property string help

    implicitWidth: 22
    implicitHeight: 22
    hoverEnabled: true
    focusPolicy: Qt.TabFocus
    padding: 0

    Accessible.name: help
    Accessible.selectable: true
    Accessible.selected: control.selected
    Accessible.onPressAction: if (control.enabled) control.clicked()
    QBToolTip {
        shown: control.hovered && control.help !== ""
        text: control.help
    }

    HoverHandler {
        cursorShape: Qt.PointingHandCursor
    }

    contentItem: Item {
        Rectangle {
            objectName: "ring"
            anchors.fill: parent
            visible: control.selected
            radius: width / 2
            color: "transparent"
            border.color: control.swatchColor
            border.width: 2
        }
        Rectangle {
            objectName: "dot"
            anchors.centerIn: parent
            width: control.selected ? 14 : 18
            height: width
            radius: width / 2
            color: control.swatchColor
        }
    }
    background: null

    QBFocusRing {
        shown: control.visualFocus
        cornerRadius: control.width / 2
    }
}
