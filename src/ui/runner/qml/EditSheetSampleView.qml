import QtQuick
import Quillbox.Design
import Quillbox.Kit
import Quillbox.Sheets

// The text-edit sheet over a demo clip, edited.
Rectangle {
    id: root

    required property ViewHost host
    required property EditItemSheetModel model

    color: QB.win
    implicitWidth: sheet.implicitWidth
    implicitHeight: sheet.implicitHeight

    EditItemSheet {
        id: sheet
        anchors.fill: parent
        model: root.model
        Component.onCompleted: sheet.focusEditor()
    }
}
