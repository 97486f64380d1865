import QtQuick
import QtTest
import Quillbox.Design
import Quillbox.History

Item {
    id: top
    width: 1280
    height: 800

    Component {
        id: windowComponent
        ModalWindowView {
            host: fixture.host
        }
    }

    TestCase {
        name: "ModalWindowView"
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

        function open(clips, stack) {
            const model = fixture.window(clips, stack || [])
            const view = createTemporaryObject(windowComponent, top, { model: model })
            tryVerify(() => fixture.listed(model))
            // The rows it shows first are made, as a user sees them.
            tryVerify(() => !find(view, "historyList") || find(view, "historyList").rowsMade)
            return view
        }

        function test_anEmptyHistoryShowsThePlaceholder() {
            const view = open(0)
            tryCompare(find(view, "placeholder"), "visible", true)
            verify(!find(view, "columns").visible)
            // A search text shows the empty list instead.
            view.model.history.searchQuery = "x"
            tryCompare(find(view, "columns"), "visible", true)
            verify(!find(view, "placeholder").visible)
            tryCompare(find(view, "emptyList"), "visible", true)
        }

        function test_placeholderLinksOpenTheSettings() {
            const view = open(0)
            const before = fixture.settingsOpened
            tryCompare(find(view, "placeholder"), "visible", true)
            mouseClick(find(view, "ignoreAppsLink"))
            compare(fixture.settingsOpened, before + 1)
        }

        function test_placeholderShowsTheHotkeyAsSet() {
            const view = open(0)
            fixture.changeHistoryHotkey()
            compare(view.model.historyKeys, ["Alt", "Super", "V"])
            compare(find(view, "placeholder").historyKeys, ["Alt", "Super", "V"])
        }

        function test_listShowsAPageOfThirty() {
            const view = open(75)
            const list = find(view, "list")
            tryCompare(list, "count", 30)
            compare(find(view, "listTitle").text, "All history")
            compare(find(view, "listCount").text, "75")
            list.positionViewAtEnd()
            tryVerify(() => list.count >= 60)
        }

        function test_searchTakesTheTypingAndArrowsMoveTheList() {
            const view = open(12)
            tryCompare(view.model, "searchFocused", true)
            const field = find(view, "searchField")
            tryCompare(field, "activeFocus", true)
            keyClick(Qt.Key_1)
            tryCompare(view.model.history, "searchQuery", "1")
            // "clip 1", "clip 10", "clip 11"
            tryCompare(view.model.history.items, "count", 3)
            tryCompare(view.model.history, "selectedIndex", 0)
            keyClick(Qt.Key_Down)
            compare(view.model.history.selectedIndex, 1)
            // Space types into the field while it has the focus.
            keyClick(Qt.Key_Space)
            tryCompare(view.model.history, "searchQuery", "1 ")
            verify(!view.model.showQuickLook)
        }

        // Shown again, the window hands the search field the keys with the
        // last search selected: what is typed replaces it.
        function test_shownAgainTypingReplacesTheLastSearch() {
            const view = open(12)
            const field = find(view, "searchField")
            tryCompare(field, "activeFocus", true)
            keyClick(Qt.Key_1)
            tryCompare(view.model.history, "searchQuery", "1")
            mouseClick(find(view, "list").itemAtIndex(0))
            verify(!field.activeFocus)
            view.model.disappeared()
            view.model.appeared()
            tryCompare(field, "activeFocus", true)
            compare(field.input.selectedText, "1")
            keyClick(Qt.Key_2)
            tryCompare(view.model.history, "searchQuery", "2")
        }

        function test_spaceAndEscapeStepBack() {
            const view = open(5)
            tryCompare(view.model.history, "selectedIndex", 0)
            // A click in the list gives the keys to the window.
            const list = find(view, "list")
            tryVerify(() => list.itemAtIndex(1) !== null)
            mouseClick(list.itemAtIndex(1))
            compare(view.model.history.selectedIndex, 1)
            verify(!view.model.searchFocused)
            keyClick(Qt.Key_Space)
            verify(view.model.showQuickLook)
            tryCompare(find(view, "quickLook"), "visible", true)
            keyClick(Qt.Key_Down)
            verify(!view.model.showQuickLook)
            compare(view.model.history.selectedIndex, 2)
            keyClick(Qt.Key_Space)
            verify(view.model.showQuickLook)
            const closes = fixture.closes
            keyClick(Qt.Key_Escape)
            verify(!view.model.showQuickLook)
            compare(fixture.closes, closes)
            keyClick(Qt.Key_Escape)
            compare(fixture.closes, closes + 1)
        }

        // The list's title is cut only when the header has no room for it.
        function test_listTitleIsWholeWhileThereIsRoom_data() {
            return [
                { tag: "Links", row: "sidebarKind:link", title: "Links" },
                { tag: "Pinned", row: "sidebarPinned", title: "Pinned" },
                { tag: "a collection", collection: "Example strings", title: "Example strings" },
            ]
        }
        function test_listTitleIsWholeWhileThereIsRoom(data) {
            const view = open(3)
            if (data.collection) {
                fixture.addCollection(view.model, data.collection, "#3366FF")
                tryVerify(() => find(view, "collection:" + data.collection) !== null)
                mouseClick(find(view, "collection:" + data.collection))
            } else {
                mouseClick(find(view, data.row))
            }
            const title = find(view, "listTitle")
            tryCompare(title, "text", data.title)
            waitForRendering(view)
            verify(!title.truncated, title.text + " is cut at " + title.width)
            const count = find(view, "listCount")
            verify(count.mapToItem(view, 0, 0).x >= title.mapToItem(view, title.implicitWidth, 0).x)
        }

        function test_sidebarSwitchesTheMainArea() {
            const view = open(3, ["one", "two"])
            tryCompare(find(view, "columns"), "visible", true)
            mouseClick(find(view, "sidebarPasteStack"))
            tryCompare(find(view, "pasteStackPane"), "visible", true)
            verify(!find(view, "columns").visible)
            compare(find(find(view, "pasteStackPane"), "title").text, "2 items queued")
            mouseClick(find(view, "sidebarSnippets"))
            tryCompare(find(view, "snippets"), "visible", true)
            mouseClick(find(view, "sidebarPinned"))
            tryCompare(find(view, "columns"), "visible", true)
            compare(find(view, "listTitle").text, "Pinned")
            tryCompare(find(view, "emptyList"), "visible", true)
        }
    }
}
