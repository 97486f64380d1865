pragma ComponentBehavior: Bound

import QtQuick
import Quillbox.Design
import Quillbox.History
import Quillbox.Sheets

// Where the text-edit sheet stands over the window while it is the open
// sheet, on `sheets.editSheet`; it closes itself once saved or cancelled.
// The sheet is made the first time it opens, before the host shows it, so
// that it takes the keys as one made with the window does.
Item {
    id: root

    required property HistorySheets sheets
    // The search field takes the keys again once the sheet closes.
    signal sheetClosed()
    readonly property bool open: root.sheets.openSheet === HistoryStates.EditItem

    visible: open && made.sheet !== null
    onOpenChanged: {
        if (open) {
            root.make()
            made.sheet.focusEditor()
        } else {
            root.sheetClosed()
        }
    }
    Component.onCompleted: if (open) root.make()
    function make() {
        if (!made.sheet)
            sheetComponent.createObject(root)
    }

    // The window behind, dimmed to its rounded edge; a click there does nothing.
    QBSheetDim {
        anchors.fill: parent
        radius: QB.playful ? 20 : 12
        MouseArea {
            anchors.fill: parent
        }
    }
    // The sheet, once made.
    QtObject {
        id: made
        property EditItemSheet sheet: null
    }
    Component {
        id: sheetComponent
        EditItemSheet {
            id: madeEditItemSheet
            objectName: "editSheet"
            anchors.centerIn: parent
            width: 560
            height: implicitHeight
            model: root.sheets.editSheet
            radius: QB.playful ? 18 : 12
            border.color: QB.line2
            border.width: 1
            Component.onCompleted: made.sheet = madeEditItemSheet
        }
    }
}
