import QtQuick
import Quillbox.Design
import Quillbox.History
import Quillbox.Sheets

// Where the text-edit sheet stands over the window while it is the open
// sheet, on `sheets.editSheet`; it closes itself once saved or cancelled.
Item {
    id: root

    required property HistorySheets sheets
    // The search field takes the keys again once the sheet closes.
    signal sheetClosed()
    readonly property bool open: root.sheets.openSheet === HistoryStates.EditItem

    visible: open
    onOpenChanged: {
        if (open)
            sheet.focusEditor()
        else
            root.sheetClosed()
    }

    // The window behind, dimmed to its rounded edge; a click there does nothing.
    QBSheetDim {
        anchors.fill: parent
        radius: QB.playful ? 20 : 12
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
        model: root.sheets.editSheet
        radius: QB.playful ? 18 : 12
        border.color: QB.line2
        border.width: 1
    }
}
