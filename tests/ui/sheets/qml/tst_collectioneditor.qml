import QtQuick
import QtTest
import Quillbox.Design
import Quillbox.Sheets
import SheetsTest

Item {
    id: top
    width: 640
    height: 760

    Component {
        id: editorComponent
        CollectionEditor {}
    }
    SignalSpy {
        id: closedSpy
        signalName: "closed"
    }

    TestCase {
        name: "CollectionEditor"
        when: windowShown

        function find(item, name) {
            if (item.objectName === name)
                return item
            for (let i = 0; i < item.children.length; ++i) {
                const found = find(item.children[i], name)
                if (found)
                    return found
            }
            return null
        }

        function open(editing) {
            const model = SheetsFixture.newCollectionEditor(editing)
            const editor = createTemporaryObject(editorComponent, top, { model: model })
            closedSpy.clear()
            closedSpy.target = model
            editor.focusName()
            waitForRendering(editor)
            return editor
        }

        function type(text) {
            for (let i = 0; i < text.length; ++i)
                keyClick(text[i])
        }

        function test_newCollectionSavedByKey() {
            const editor = open(false)
            compare(editor.width, 560)
            compare(find(editor, "delete").visible, false)
            compare(find(editor, "save").enabled, false)
            compare(find(editor, "save").opacity, 0.5)
            compare(find(editor, "icon-folder").selected, true)
            compare(find(editor, "color-#3D78FF").selected, true)
            compare(find(editor, "countText").text, "3 items right now. New copies that match join automatically.")

            type("  Invoices ")
            compare(find(editor, "save").enabled, true)
            mouseClick(find(editor, "icon-star"))
            mouseClick(find(editor, "textPattern"))
            type("invoice")
            compare(find(editor, "countText").text, "2 items right now. New copies that match join automatically.")
            keyClick(Qt.Key_Return, Qt.ControlModifier)
            compare(closedSpy.count, 1)
            compare(SheetsFixture.collectionNames, ["Invoices"])
            compare(SheetsFixture.storedTextPattern("Invoices"), "invoice")
        }

        function test_tagFieldAndDays() {
            const editor = open(false)
            type("Tagged")
            mouseClick(find(editor, "tagDraft"))
            type("Work")
            compare(find(editor, "countText").text.startsWith("2 items"), true)
            keyClick(Qt.Key_Return)
            compare(find(editor, "tagChip").visible, true)
            compare(find(editor, "tagDraft").visible, false)
            mouseClick(find(editor, "clearTag"))
            compare(find(editor, "tagChip").visible, false)
            compare(find(editor, "tagDraft").activeFocus, true)
            compare(find(editor, "countText").text.startsWith("3 items"), true)

            type("Work")
            mouseClick(find(editor, "daysBack"))   // focus leaving commits the tag
            compare(editor.model.filterTag, "Work")
            type("7d")
            compare(find(editor, "daysBack").text, "7")
            mouseClick(find(editor, "save"))
            compare(closedSpy.count, 1)
            compare(SheetsFixture.storedTag("Tagged"), "Work")
        }

        function test_editCancelAndDelete() {
            let editor = open(true)
            compare(find(editor, "header").title, "Edit collection")
            compare(find(editor, "name").text, "Work")
            compare(find(editor, "tagChip").visible, true)
            type(" renamed")
            keyClick(Qt.Key_Escape)
            compare(closedSpy.count, 1)
            compare(SheetsFixture.collectionNames, ["Work"])

            editor = open(true)
            mouseClick(find(editor, "delete"))
            tryCompare(editor.deleteDialog, "opened", true)
            compare(editor.deleteDialog.title, "Delete “Work”?")
            mouseClick(find(editor.deleteDialog.contentItem, "confirmButton"))
            compare(closedSpy.count, 1)
            compare(SheetsFixture.collectionNames, [])
        }
    }
}
