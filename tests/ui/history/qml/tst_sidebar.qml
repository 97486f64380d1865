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
        name: "HistorySidebar"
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
            tryCompare(model.history, "kindCountsReady", true)
            return view
        }

        function countOf(view, name) {
            return find(find(view, name), "count").text
        }

        function cleanup() {
            fixture.setTheme("classic")
            fixture.setDark(false)
            fixture.setPaused(false)
        }

        // The most a pixel of `item`, as drawn in `view`, stands out from `background`.
        function mostContrast(view, item, background) {
            const image = grabImage(view)
            const at = item.mapToItem(view, 0, 0)
            let most = 1
            for (let x = Math.floor(at.x); x < at.x + item.width; ++x)
                for (let y = Math.floor(at.y); y < at.y + item.height; ++y)
                    most = Math.max(most, QB.contrast(image.pixel(x, y), background))
            return most
        }

        // A collection's dot is seen on the sidebar whatever its colour.
        function test_collectionDotsShowInEveryLook_data() {
            return [
                { tag: "black, classic dark", theme: "classic", dark: true, color: "#000000" },
                { tag: "not a colour, playful dark", theme: "playful", dark: true, color: "not a colour" },
                { tag: "white, playful light", theme: "playful", dark: false, color: "#FFFFFF" },
                { tag: "blue, classic light", theme: "classic", dark: false, color: "#3366FF" },
            ]
        }
        function test_collectionDotsShowInEveryLook(data) {
            fixture.setTheme(data.theme)
            fixture.setDark(data.dark)
            const view = open(1)
            fixture.addCollection(view.model, "Dotted", data.color)
            tryCompare(find(view, "collections"), "count", 1)
            const dot = find(find(view, "collection:Dotted"), "dot")
            verify(dot.visible)
            waitForRendering(view)
            const seen = mostContrast(view, dot, QB.side)
            verify(seen >= 3, data.color + " on " + QB.side + ": " + seen.toFixed(2) + ":1")
        }

        function test_rowsShowTheirCountsAndSelect() {
            const view = open(4, ["one"])
            compare(countOf(view, "sidebarAll"), "4")
            compare(countOf(view, "sidebarPinned"), "0")
            compare(countOf(view, "sidebarPasteStack"), "1")
            compare(find(find(view, "sidebarPasteStack"), "badge").visible, true)
            compare(find(find(view, "sidebarAll"), "badge").visible, false)
            compare(countOf(view, "sidebarKind:text"), "4")
            compare(countOf(view, "sidebarKind:code"), "0")
            mouseClick(find(view, "sidebarKind:text"))
            compare(view.model.history.sidebarCase, HistoryStates.TypeRow)
            compare(view.model.history.sidebarKind, "text")
            compare(find(view, "listTitle").text, "Text")
            verify(find(find(view, "sidebarKind:text"), "item").selected)
            verify(!find(find(view, "sidebarAll"), "item").selected)
        }

        function test_collectionsListAndTheirMenuDeletes() {
            const view = open(2)
            const collections = find(view, "collections")
            compare(collections.count, 0)
            const id = fixture.addCollection(view.model, "A collection with a rather long name that must elide", "#3366FF")
            tryCompare(collections, "count", 1)
            const row = find(view, "collection:A collection with a rather long name that must elide")
            verify(row)
            tryCompare(find(row, "count"), "text", "2")
            mouseClick(row)
            compare(view.model.history.sidebarCollectionId, id)
            mouseClick(row, row.width / 2, row.height / 2, Qt.RightButton)
            const menu = row.menu
            tryCompare(menu, "opened", true)
            menu.actionAt(1).trigger()
            tryCompare(collections, "count", 0)
            compare(view.model.history.sidebarCase, HistoryStates.AllRow)
        }

        function test_footerFollowsTheFamily_data() {
            return [{ tag: "classic", theme: "classic", card: true }, { tag: "playful", theme: "playful", card: false }]
        }
        function test_footerFollowsTheFamily(data) {
            fixture.setTheme(data.theme)
            const view = open(1)
            const footer = find(view, "footer")
            compare(find(footer, "recordingCard").visible, data.card)
            compare(find(footer, "tagline").visible, !data.card)
            compare(footer.border.width, data.card ? 0 : 2)
        }

        function test_pauseButtonPausesCapture() {
            const view = open(1)
            const card = find(view, "recordingCard")
            compare(find(card, "statusLabel").text, "Recording")
            mouseClick(find(card, "pauseButton"))
            compare(find(card, "statusLabel").text, "Paused")
            compare(find(card, "pauseButton").symbol, "play.fill")
            verify(fixture.paused())
            verify(Qt.colorEqual(find(card, "statusDot").color, QB.text3))
            // Switched back elsewhere, the card follows.
            fixture.setPaused(false)
            compare(find(card, "statusLabel").text, "Recording")
        }
    }
}
