import QtQuick
import QtQuick.Layouts
import QtTest
import Quillbox.Design
import Quillbox.Transforms
import TransformTest

Item {
    id: top
    width: 700
    height: 600

    Component {
        id: pickerComponent
        TransformPopover {
            active: false
        }
    }
    Component {
        id: resultComponent
        TransformResultView {
            width: 520
        }
    }

    TestCase {
        name: "TransformViews"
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

        function symbolsOf(item, out) {
            if (item instanceof QBSymbol && item.visible && item.symbol !== "")
                out.push(item)
            for (let i = 0; i < item.children.length; ++i)
                symbolsOf(item.children[i], out)
            return out
        }

        function picker(text, recents, suggestions) {
            const model = TransformFixture.newPicker(text, recents, suggestions)
            const view = createTemporaryObject(pickerComponent, top, {model: model})
            verify(view)
            return view
        }

        function test_clicksPickAndHoverOpens() {
            const view = picker("hello world", ["uppercase", "base64Decode"], ["titleCase", "escapeString"])
            const spy = createTemporaryObject(signalSpyComponent, top, {target: view.model, signalName: "chosen"})
            compare(view.width, 316)
            // A chip picks its transform.
            const chip = find(view, "chip_titleCase")
            verify(chip)
            mouseClick(chip)
            compare(spy.count, 1)
            compare(spy.signalArguments[0][0], "titleCase")
            // A dimmed recent row ignores the click.
            mouseClick(find(view, "recent_base64Decode"))
            compare(spy.count, 1)
            // Hovering a group row opens its submenu beside the panel.
            const lines = find(view, "group_2")
            mouseMove(lines, 20, 10)
            tryCompare(view.model, "submenuKind", TransformPickerViewModel.ListSubmenu)
            waitForRendering(view)
            compare(view.width, 647)
            verify(!view.model.inSubmenu)
            // A click on a member picks it.
            const member = find(view, "member_reverseLines")
            verify(member && member.visible)
            mouseClick(member)
            compare(spy.count, 2)
            compare(spy.signalArguments[1][0], "reverseLines")
            // Every symbol drawn is one the program knows.
            for (const symbol of symbolsOf(view, []))
                verify(symbol.known, symbol.symbol)
        }

        function test_typingSearchesAndClearButtonEnds() {
            const view = picker("hello", [], [])
            const field = find(view, "transformSearchField")
            field.forceActiveFocus()
            keyClick(Qt.Key_J)
            keyClick(Qt.Key_S)
            compare(view.model.query, "js")
            verify(find(view, "searchResults").visible)
            verify(!find(view, "browse").visible)
            compare(view.model.matches.count, 2)
            const clear = find(view, "searchClear")
            verify(clear.visible)
            mouseClick(clear)
            compare(view.model.query, "")
            compare(field.text, "")
            verify(find(view, "browse").visible)
        }

        // The rows a Repeater makes are not items of a layout (a layout pass
        // could hold a row the Repeater has deleted), and they sit one under
        // the other, in place as soon as the picker is made.
        function test_repeatedRowsOutsideLayouts_data() {
            return [
                {tag: "browsing", group: -1, rows: ["recent_", "group_"]},
                {tag: "list submenu", group: 2, rows: ["recent_", "group_", "member_"]},
                {tag: "codec submenu", group: 3, rows: ["recent_", "group_", "codec_"]},
            ]
        }
        function test_repeatedRowsOutsideLayouts(data) {
            const model = TransformFixture.newPicker("a%20b", ["uppercase", "base64Decode"], [])
            if (data.group >= 0)
                model.clickGroup(data.group)
            const view = createTemporaryObject(pickerComponent, top, {model: model})
            verify(view)
            const repeaters = []
            const walk = item => {
                if (item instanceof Repeater)
                    repeaters.push(item)
                for (let i = 0; i < item.children.length; ++i)
                    walk(item.children[i])
            }
            walk(view)
            verify(repeaters.length > 0)
            for (const repeater of repeaters) {
                const parent = repeater.parent
                verify(!(parent instanceof ColumnLayout || parent instanceof RowLayout || parent instanceof GridLayout),
                       "a Repeater of " + repeater.count + " rows in " + parent)
            }
            for (const prefix of data.rows) {
                const rows = []
                for (const repeater of repeaters) {
                    for (let i = 0; i < repeater.count; ++i) {
                        const row = repeater.itemAt(i)
                        if (row.objectName.startsWith(prefix))
                            rows.push(row)
                    }
                }
                verify(rows.length > 1, prefix)
                for (let i = 1; i < rows.length; ++i)
                    compare(rows[i].y, rows[i - 1].y + rows[i - 1].height, prefix + i)
            }
        }

        function test_codecButtons() {
            const view = picker("a%20b", [], [])
            const spy = createTemporaryObject(signalSpyComponent, top, {target: view.model, signalName: "chosen"})
            mouseClick(find(view, "group_3"))
            compare(view.model.submenuKind, TransformPickerViewModel.CodecSubmenu)
            waitForRendering(view)
            verify(find(view, "codecSubmenu").visible)
            const encode = find(view, "encode_0")
            mouseClick(encode)
            compare(spy.count, 0)
            mouseClick(encode)
            compare(spy.count, 1)
            compare(spy.signalArguments[0][0], "urlEncode")
            // Base64 cannot decode this clip: the button is off.
            verify(!find(view, "decode_1").enabled)
            for (const symbol of symbolsOf(view, []))
                verify(symbol.known, symbol.symbol)
        }

        function test_resultPanel() {
            const model = TransformFixture.newResult("removeBlankLines", "a\n\nb", false)
            const view = createTemporaryObject(resultComponent, top, {model: model})
            const undo = createTemporaryObject(signalSpyComponent, top, {target: view, signalName: "undo"})
            const apply = createTemporaryObject(signalSpyComponent, top, {target: view, signalName: "apply"})
            const copy = createTemporaryObject(signalSpyComponent, top, {target: view, signalName: "copyResult"})
            verify(find(view, "changeBadge").visible)
            mouseClick(find(view, "applyButton"))
            mouseClick(find(view, "copyResultButton"))
            mouseClick(find(view, "undoButton"))
            compare(apply.count, 1)
            compare(copy.count, 1)
            compare(undo.count, 1)
            keyClick(Qt.Key_Z, Qt.ControlModifier)
            compare(undo.count, 2)
            for (const symbol of symbolsOf(view, []))
                verify(symbol.known, symbol.symbol)
        }

        function test_appliedPanelCannotApplyAgain() {
            const model = TransformFixture.newResult("uppercase", "abc", true)
            const view = createTemporaryObject(resultComponent, top, {model: model})
            const apply = createTemporaryObject(signalSpyComponent, top, {target: view, signalName: "apply"})
            const button = find(view, "applyButton")
            verify(!button.enabled)
            compare(button.text, "Applied")
            mouseClick(button)
            compare(apply.count, 0)
            verify(!find(view, "changeBadge").visible)
            // "Applied" reads as clearly as any label.
            compare(button.opacity, 1)
            verify(QB.contrast(button.fg, button.bg) >= 4.5, button.fg + " on " + button.bg)
        }

        function test_titleIsWholeWhileThereIsRoom_data() {
            return [
                { tag: "Title Case", transform: "titleCase", text: "hello world", applied: false },
                { tag: "Base64 Decode", transform: "base64Decode", text: "aGVsbG8=", applied: false },
                { tag: "UPPERCASE, applied", transform: "uppercase", text: "abc", applied: true },
                { tag: "Remove blank lines", transform: "removeBlankLines", text: "a\n\nb", applied: false },
            ]
        }
        function test_titleIsWholeWhileThereIsRoom(data) {
            const model = TransformFixture.newResult(data.transform, data.text, data.applied)
            const view = createTemporaryObject(resultComponent, top, {model: model})
            waitForRendering(view)
            const title = find(view, "resultTitle")
            compare(title.text, data.tag.split(",")[0])
            verify(!title.truncated, title.text + " is cut at " + title.width)
            // The room was there: the buttons still fit beside it.
            const apply = find(view, "applyButton")
            verify(apply.mapToItem(view, apply.width, 0).x <= view.width)
        }

        function test_aNarrowPanelCutsTheTitleBeforeTheButtons() {
            const model = TransformFixture.newResult("removeBlankLines", "a\n\nb", false)
            const view = createTemporaryObject(resultComponent, top, {model: model, width: 420})
            waitForRendering(view)
            verify(find(view, "resultTitle").truncated)
            const apply = find(view, "applyButton")
            verify(apply.mapToItem(view, apply.width, 0).x <= view.width + 0.5)
        }
    }

    Component {
        id: signalSpyComponent
        SignalSpy {}
    }
}
