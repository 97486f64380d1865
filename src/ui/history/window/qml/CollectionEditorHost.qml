pragma ComponentBehavior: Bound

import QtQuick
import Quillbox.Design
import Quillbox.History
import Quillbox.Sheets

// Where the smart-collection editor stands over the window while it is the
// open sheet, on `sheets.collectionEditor` (a new collection when
// `editingCollectionId` is empty, else that one). It closes itself once
// saved, deleted or cancelled. The editor is made the first time it opens,
// before the host shows it, so that it takes the keys as one made with the
// window does.
Item {
    id: root

    required property HistorySheets sheets
    // The search field takes the keys again once the sheet closes.
    signal sheetClosed()
    readonly property bool open: root.sheets.openSheet === HistoryStates.CollectionEditor

    visible: open && made.editor !== null
    onOpenChanged: {
        if (open) {
            root.make()
            made.editor.focusName()
        } else {
            root.sheetClosed()
        }
    }
    Component.onCompleted: if (open) root.make()
    function make() {
        if (!made.editor)
            editorComponent.createObject(root)
    }

    // The window behind, dimmed to its rounded edge; a click there does nothing.
    QBSheetDim {
        anchors.fill: parent
        radius: QB.playful ? 20 : 12
        MouseArea {
            anchors.fill: parent
        }
    }
    // The editor, once made.
    QtObject {
        id: made
        property CollectionEditor editor: null
    }
    Component {
        id: editorComponent
        CollectionEditor {
            id: madeCollectionEditor
            objectName: "collectionEditor"
            anchors.centerIn: parent
            width: 560
            height: implicitHeight
            model: root.sheets.collectionEditor
            radius: QB.playful ? 18 : 12
            border.color: QB.line2
            border.width: 1
            Component.onCompleted: made.editor = madeCollectionEditor
        }
    }
}
