import QtQuick
import QtQuick.Templates as T
import Quillbox.Design

// A row of the transform picker's lists: 28 high, its content 12 in from the
// list's edges, the accent fill 4 in while highlighted. The whole row takes
// clicks; a row whose transform does not apply is dimmed and ignores them,
// but still reports the pointer entering it.
T.AbstractButton {
    id: control
    // A screen reader's Press clicks it, as Space does.
    Accessible.onPressAction: if (control.enabled) control.clicked()

    // The row is the keyboard or pointer selection of its list.
    property bool lit: false
    property bool dimmed: false
    // Emitted when the pointer enters the row.
    signal entered()

    implicitHeight: 28
    implicitWidth: contentItem ? contentItem.implicitWidth + leftPadding + rightPadding : 0
    leftPadding: 12
    rightPadding: 12
    hoverEnabled: true
    focusPolicy: Qt.NoFocus
    opacity: dimmed ? 0.45 : 1.0
    onHoveredChanged: if (hovered) control.entered()

    background: Item {
        Rectangle {
            anchors.fill: parent
            anchors.leftMargin: 4
            anchors.rightMargin: 4
            radius: QB.playful ? 10 : 6
            color: control.lit ? QB.accent : "transparent"
        }
    }
}
