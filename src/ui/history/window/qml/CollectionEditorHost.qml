import QtQuick
import Quillbox.Design
import Quillbox.History
import Quillbox.Sheets

// Where the smart-collection editor stands over the window while it is the
// open sheet, on `sheets.collectionEditor` (a new collection when
// `editingCollectionId` is empty, else that one). It closes itself once
// saved, deleted or cancelled.
Item {
    id: root

    required property HistorySheets sheets
    // The search field takes the keys again once the sheet closes.
    signal sheetClosed()

    visible: root.sheets.openSheet === HistoryStates.CollectionEditor
    onVisibleChanged: {
        if (visible)
            editor.focusName()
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
    CollectionEditor {
        id: editor
        objectName: "collectionEditor"
        anchors.centerIn: parent
        width: 560
        height: implicitHeight
        model: root.sheets.collectionEditor
        radius: QB.playful ? 18 : 12
        border.color: QB.line2
        border.width: 1
    }
}
