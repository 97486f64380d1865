import QtQuick
import QtTest
import Quillbox.Design
import Quillbox.Snippets
import SnippetsTest

Item {
    id: top
    width: 1056
    height: 748

    Component {
        id: paneComponent
        SnippetsView {
            anchors.fill: parent
        }
    }
    Component {
        id: sheetComponent
        SnippetEditorSheet {}
    }

    TestCase {
        name: "SnippetsView"
        when: windowShown

        function find(item, name) {
            if (item.objectName === name)
                return item
            const kids = item.children !== undefined ? item.children : []
            for (let i = 0; i < kids.length; ++i) {
                const found = find(kids[i], name)
                if (found)
                    return found
            }
            if (item.contentItem !== undefined && item.contentItem !== null && item.contentItem !== item)
                return find(item.contentItem, name)
            return null
        }

        function pane(snippets) {
            const view = createTemporaryObject(paneComponent, top, { model: SnippetsFixture.pane(snippets) })
            view.model.appeared()
            return view
        }

        function test_emptyStates_data() {
            return [
                { tag: "no snippets", snippets: [], search: "", title: "No snippets yet", button: true },
                { tag: "no match", snippets: ["A|x|"], search: "zzz", title: "No matching snippets", button: false },
            ]
        }
        function test_emptyStates(data) {
            const view = pane(data.snippets)
            view.model.searchText = data.search
            verify(find(view, "emptyList").visible)
            compare(find(view, "emptyTitle").text, data.title)
            compare(find(view, "emptyNewSnippet").visible, data.button)
            compare(find(view, "snippetCount").text, String(data.snippets.length))
            compare(find(view, "emptyDetail").visible, data.snippets.length === 0)
        }

        function test_clickingARowSelectsIt() {
            const view = pane(["First|one|", "Second|two|"])
            // Sorted by title: First, then Second; the first is selected.
            compare(view.model.detailTitle, "First")
            const list = find(view, "snippetRows")
            verify(list.count === 3)
            list.currentIndex = 2
            const second = list.itemAtIndex(2)
            mouseClick(second)
            compare(view.model.detailTitle, "Second")
            verify(find(view, "snippetDetail").visible)
        }

        function test_editorOpensFromNewSnippet() {
            const view = pane(["A|x|Work"])
            mouseClick(find(view, "newSnippet"))
            verify(view.model.editor !== null)
            view.model.editor.cancel()
            tryCompare(view.model, "editor", null)
        }

        // Insert over a selection replaces it, as one undo step.
        function test_insertChipReplacesTheSelectionAndUndoes() {
            const editor = SnippetsFixture.editor("Hello NAME, bye")
            const sheet = createTemporaryObject(sheetComponent, top, { editor: editor })
            tryCompare(sheet, "opened", true)
            const tokenEditor = find(sheet, "tokenEditor")
            const area = find(sheet, "contentEditor")
            compare(area.text, "Hello NAME, bye")
            area.select(6, 10)
            tokenEditor.insertToken("{{clipboard}}")
            compare(editor.content, "Hello {{clipboard}}, bye")
            compare(area.cursorPosition, 6 + "{{clipboard}}".length)
            verify(area.activeFocus)
            area.undo()
            compare(editor.content, "Hello NAME, bye")
        }

        function test_saveNeedsContentAndEscapeCancels() {
            const editor = SnippetsFixture.editor(" \n ")
            const sheet = createTemporaryObject(sheetComponent, top, { editor: editor })
            tryCompare(sheet, "opened", true)
            const save = find(sheet, "saveSnippet")
            verify(!save.enabled)
            compare(save.opacity, 0.5)
            const spy = createTemporaryObject(spyComponent, top, { target: editor, signalName: "finished" })
            const area = find(sheet, "contentEditor")
            area.forceActiveFocus()
            keyClick(Qt.Key_Escape)
            compare(spy.count, 1)
            compare(spy.signalArguments[0][0], false)
        }

        function test_aFailedSaveKeepsTheSheetAndSaysWhy() {
            const editor = SnippetsFixture.editor("text", "Failed to save snippet: disk full")
            const sheet = createTemporaryObject(sheetComponent, top, { editor: editor })
            tryCompare(sheet, "opened", true)
            mouseClick(find(sheet, "saveSnippet"))
            const error = find(sheet, "saveError")
            verify(error.visible)
            compare(error.text, "Failed to save snippet: disk full")
            compare(find(sheet, "contentEditor").text, "text")
        }
    }

    Component {
        id: spyComponent
        SignalSpy {}
    }
}
