import QtQuick
import QtQuick.Controls.Basic
import Quillbox.Design

// One accent choice: a dot of the accent's colour, smaller and ringed in the
// accent when it is the one in force. Tab reaches it (ringed), Space chooses.
Item {
    id: root

    required property string displayName
    required property color swatchColor
    required property bool selected
    signal chosen()

    implicitWidth: 22
    implicitHeight: 22
    activeFocusOnTab: true
    Accessible.role: Accessible.RadioButton
    Accessible.name: root.displayName
    Accessible.checked: root.selected
    Keys.onSpacePressed: root.chosen()
    Accessible.onPressAction: root.chosen()
    Keys.onReturnPressed: root.chosen()
    Keys.onEnterPressed: root.chosen()

    QBToolTip {
        shown: hover.hovered && root.enabled
        text: root.displayName
    }

    Rectangle {
        objectName: "ring"
        anchors.fill: parent
        visible: root.selected
        radius: width / 2
        color: "transparent"
        border.color: QB.accent
        border.width: 2
    }
    Rectangle {
        objectName: "dot"
        anchors.centerIn: parent
        width: root.selected ? 14 : 18
        height: width
        radius: width / 2
        color: root.swatchColor

        TapHandler {
            onTapped: root.chosen()
        }
    }
    QBFocusRing {
        shown: root.activeFocus
        radius: width / 2
    }
    HoverHandler {
        id: hover
        cursorShape: Qt.PointingHandCursor
    }
}
