import QtQuick
import QtTest
import Quillbox.Design
import Quillbox.Sheets
import SheetsTest

Item {
    id: top
    width: 640
    height: 520

    Component {
        id: sheetComponent
        EditItemSheet {}
    }
    SignalSpy {
        id: closedSpy
        signalName: "closed"
    }

    TestCase {
        name: "EditItemSheet"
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

        function open(stored, type, refusal) {
            const model = SheetsFixture.newEditSheet(stored, type, refusal)
            const sheet = createTemporaryObject(sheetComponent, top, { model: model })
            closedSpy.clear()
            closedSpy.target = model
            sheet.focusEditor()
            waitForRendering(sheet)
            return sheet
        }

        function test_openAndCloseWithoutTyping() {
            const sheet = open("hello", "plainText", "")
            compare(sheet.width, 560)
            compare(find(sheet, "editor").text, "hello")
            compare(find(sheet, "save").enabled, false)
            compare(find(sheet, "save").opacity, 0.5)
            compare(find(sheet, "modifiedBadge").visible, false)
            compare(find(sheet, "richTextNote").visible, false)
            compare(find(sheet, "counts").text, "5 characters · 1 line")
            keyClick(Qt.Key_Return, Qt.ControlModifier)   // disabled: nothing happens
            compare(closedSpy.count, 0)
            mouseClick(find(sheet, "cancel"))
            compare(closedSpy.count, 1)
            compare(SheetsFixture.lastSaved, "")
        }

        function test_typeThenSaveByKey() {
            const sheet = open("hello", "plainText", "")
            keyClick(Qt.Key_Exclam)
            compare(find(sheet, "modifiedBadge").visible, true)
            compare(find(sheet, "save").enabled, true)
            keyClick(Qt.Key_Backspace)
            compare(find(sheet, "modifiedBadge").visible, false)
            compare(find(sheet, "save").enabled, false)
            keyClick(Qt.Key_Return)
            keyClick(Qt.Key_A)
            compare(find(sheet, "counts").text, "7 characters · 2 lines")
            keyClick(Qt.Key_Return, Qt.ControlModifier)
            compare(SheetsFixture.lastSaved, "hello\na")
            compare(closedSpy.count, 1)
        }

        function test_saveButtonAndEscape() {
            let sheet = open("draft", "richText", "")
            compare(find(sheet, "richTextNote").visible, true)
            sheet.model.text = "final"
            mouseClick(find(sheet, "save"))
            compare(SheetsFixture.lastSaved, "final")

            sheet = open("draft", "plainText", "")
            keyClick(Qt.Key_X)
            keyClick(Qt.Key_Escape)
            compare(closedSpy.count, 1)
            compare(SheetsFixture.lastSaved, "")
        }

        function test_refusedSaveStaysOpenWithTheText() {
            const sheet = open("old", "plainText", "Failed to edit item: disk full")
            compare(find(sheet, "error").visible, false)
            keyClick(Qt.Key_Z)
            mouseClick(find(sheet, "save"))
            compare(closedSpy.count, 0)
            compare(find(sheet, "editor").text, "oldz")
            compare(find(sheet, "error").visible, true)
            compare(find(sheet, "error").text, "Failed to edit item: disk full")
        }
    }
}
