import QtQuick
import Quillbox.Design
import Quillbox.History

// The merge panel of multi-selection, in the right column. Stand-in until
// the panel is built: how many clips are ticked, and a way out.
Rectangle {
    id: root

    required property ModalWindowViewModel model

    color: QB.raised

    Column {
        anchors.centerIn: parent
        spacing: 12

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: root.model.selectedForMerge.length + " selected"
            font: QB.uiFont(13, Font.DemiBold)
            color: QB.text
        }
        QBButton {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Cancel"
            onClicked: root.model.exitMultiSelect()
        }
    }
}
