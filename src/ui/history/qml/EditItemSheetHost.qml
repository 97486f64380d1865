import QtQuick
import Quillbox.Design
import Quillbox.History
import Quillbox.Sheets

// Where the text-edit sheet of `model.editingItemId` stands over the window,
// on `model.editSheet`; it closes itself once saved or cancelled.
Item {
    id: root

    required property ModalWindowViewModel model
    readonly property bool open: root.model.editingItemId !== ""

    visible: open
    onOpenChanged: {
        if (open)
            sheet.focusEditor()
        else
            root.model.searchFocused = true
    }

    Rectangle {
        anchors.fill: parent
        radius: QB.playful ? 20 : 12
        color: Qt.rgba(0, 0, 0, 0.25)
        MouseArea {
            anchors.fill: parent
        }
    }
    EditItemSheet {
        id: sheet
        objectName: "editSheet"
        anchors.centerIn: parent
        width: 560
        height: implicitHeight
        model: root.model.editSheet
        radius: QB.playful ? 18 : 12
        border.color: QB.line2
        border.width: 1
    }
}
