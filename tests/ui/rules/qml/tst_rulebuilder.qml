import QtQuick
import QtTest
import Quillbox.Rules
import RulesTest

Item {
    id: top
    width: 744
    height: 646

    Component {
        id: sheetComponent
        RuleBuilderView {}
    }

    TestCase {
        name: "RuleBuilderView"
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

        function openSheet() {
            const sheet = createTemporaryObject(sheetComponent, top,
                                                { host: RulesFixture.newHost(), model: RulesFixture.newEditor() })
            verify(sheet)
            waitForRendering(sheet)
            return sheet
        }

        function typeText(text) {
            for (const c of text)
                keyClick(c)
        }

        function filterOf(sheet) {
            const panel = find(sheet, "menuPanel")
            verify(panel, "the menu panel is shown")
            tryVerify(() => panel.filter.activeFocus, 1000, "the filter takes the focus")
            return panel.filter
        }

        function test_buildsARuleByKeyboard() {
            const sheet = openSheet()
            const editor = sheet.model
            const name = find(sheet, "name")
            name.forceActiveFocus()
            typeText("Invoices")

            // Tab past "All" and "Any" to "Add condition", open its menu,
            // filter and take the first entry.
            keyClick(Qt.Key_Tab)
            verify(find(sheet, "all").activeFocus)
            keyClick(Qt.Key_Tab)
            verify(find(sheet, "any").activeFocus)
            keyClick(Qt.Key_Tab)
            verify(find(sheet, "addCondition").activeFocus)
            keyClick(Qt.Key_Space)
            compare(editor.openMenu, RuleEditorViewModel.Condition)
            filterOf(sheet)
            typeText("regex")
            keyClick(Qt.Key_Return)
            compare(editor.openMenu, RuleEditorViewModel.None)
            compare(editor.conditions.count, 1)
            tryVerify(() => find(sheet, "addCondition").activeFocus, 1000, "the focus returns to the button")

            // Back past the row's remove button to its pattern field: a bad
            // pattern blocks saving.
            keyClick(Qt.Key_Backtab)
            verify(find(find(sheet, "condition0"), "remove").activeFocus)
            keyClick(Qt.Key_Backtab)
            const pattern = find(find(sheet, "condition0"), "textValue")
            verify(pattern.activeFocus)
            compare(pattern.placeholderText, "Regular expression")
            typeText("inv(")
            verify(editor.hasInvalidPattern)
            verify(!find(sheet, "save").enabled)
            keyClick(Qt.Key_Return, Qt.ControlModifier)
            compare(RulesFixture.savedCount, 0)
            keyClick(Qt.Key_Backspace)
            verify(!editor.hasInvalidPattern)

            // On to "Add action": a tag, whose new field takes the keys,
            // typed with a comma and Return.
            keyClick(Qt.Key_Tab)
            keyClick(Qt.Key_Tab)
            keyClick(Qt.Key_Tab)
            verify(find(sheet, "addAction").activeFocus)
            keyClick(Qt.Key_Space)
            compare(editor.openMenu, RuleEditorViewModel.Action)
            filterOf(sheet)
            typeText("tag")
            keyClick(Qt.Key_Return)
            compare(editor.actions.count, 1)
            const tags = find(find(sheet, "action0"), "tagInput")
            tryVerify(() => tags.activeFocus, 1000, "the new tag field takes the keys")
            typeText("work,urgent")
            keyClick(Qt.Key_Return)

            keyClick(Qt.Key_Return, Qt.ControlModifier)
            compare(RulesFixture.savedCount, 1)
            compare(RulesFixture.savedName(), "Invoices")
            compare(RulesFixture.savedConditions(), ["text matches inv"])
            compare(RulesFixture.savedActions(), ["addTag: work,urgent"])
            compare(RulesFixture.closeCount, 1)
        }

        function test_escapeClosesTheMenuThenTheSheet() {
            const sheet = openSheet()
            const editor = sheet.model
            editor.toggleMenu(RuleEditorViewModel.Action)
            filterOf(sheet)
            keyClick(Qt.Key_Escape)
            compare(editor.openMenu, RuleEditorViewModel.None)
            compare(RulesFixture.closeCount, 0)
            keyClick(Qt.Key_Escape)
            compare(RulesFixture.closeCount, 1)
            compare(RulesFixture.savedCount, 0)
        }

        function test_aClickOutsideThePanelOnlyClosesIt() {
            const sheet = openSheet()
            const editor = sheet.model
            editor.toggleMenu(RuleEditorViewModel.Condition)
            filterOf(sheet)
            const cancel = find(sheet, "cancel")
            const p = cancel.mapToItem(sheet, cancel.width / 2, cancel.height / 2)
            mouseClick(sheet, p.x, p.y)
            compare(editor.openMenu, RuleEditorViewModel.None)
            compare(RulesFixture.closeCount, 0)
        }

        function test_addedEntriesAreSkippedByReturn() {
            const sheet = openSheet()
            const editor = sheet.model
            editor.toggleMenu(RuleEditorViewModel.Action)
            filterOf(sheet)
            typeText("Pin")
            keyClick(Qt.Key_Return)
            compare(editor.actions.count, 1)
            editor.toggleMenu(RuleEditorViewModel.Action)
            filterOf(sheet)
            typeText("Pin")
            keyClick(Qt.Key_Return)  // only "Pin to top", already added
            compare(editor.openMenu, RuleEditorViewModel.Action)
            compare(editor.actions.count, 1)
        }

        function test_aRefusedSaveKeepsTheSheetOpenAndSaysWhy() {
            RulesFixture.refuseWith = "the store is read-only"
            const sheet = openSheet()
            RulesFixture.refuseWith = ""
            const name = find(sheet, "name")
            name.forceActiveFocus()
            typeText("Kept")
            mouseClick(find(sheet, "save"))
            compare(RulesFixture.closeCount, 0)
            compare(find(sheet, "footerNote").text, "Failed to save rule: the store is read-only")
            compare(name.text, "Kept")
        }

        function test_theMenuOpensAtItsButton() {
            const sheet = openSheet()
            const editor = sheet.model
            editor.toggleMenu(RuleEditorViewModel.Condition)
            const button = find(sheet, "addCondition")
            const frame = button.mapToItem(sheet, 0, 0, button.width, button.height)
            const panel = find(sheet, "menuPanel")
            tryCompare(panel, "x", frame.x)
            compare(panel.y, frame.y + frame.height + 4)
            verify(panel.x + panel.width <= 744 - 8)
        }
    }
}
