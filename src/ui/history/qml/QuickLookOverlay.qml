import QtQuick
import Quillbox.Design
import Quillbox.History

// Quick Look of the selected clip, over the whole window; Space or Escape
// closes it (the window's keys). Stand-in until Quick Look is built: a
// dimmed window and an empty card.
Rectangle {
    id: root

    required property ModalWindowViewModel model

    color: Qt.rgba(0, 0, 0, 0.25)
    radius: QB.playful ? 20 : 12

    // Clicks stay here; one beside the card closes it.
    MouseArea {
        anchors.fill: parent
        onClicked: root.model.showQuickLook = false
    }
    Rectangle {
        anchors.centerIn: parent
        width: parent.width * 0.6
        height: parent.height * 0.7
        radius: QB.playful ? 18 : 12
        color: QB.raised
        border.color: QB.line2
        border.width: 1

        MouseArea {
            anchors.fill: parent
        }
    }
}
