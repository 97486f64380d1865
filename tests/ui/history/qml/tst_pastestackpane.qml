import QtQuick
import QtTest
import Quillbox.Design
import Quillbox.History

Item {
    id: top
    width: 1056
    height: 748

    Component {
        id: paneComponent
        PasteStackPane {
            anchors.fill: parent
            addKeys: ["Super", "Ctrl", "C"]
            pasteKeys: ["Super", "Ctrl", "V"]
        }
    }

    TestCase {
        name: "PasteStackPane"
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

        function test_titleAndHeaderFollowTheQueue_data() {
            return [
                { tag: "empty", texts: [], title: "The paste stack is empty", clear: false },
                { tag: "one", texts: ["only"], title: "1 item queued", clear: true },
                { tag: "two", texts: ["first", "second"], title: "2 items queued", clear: true },
            ]
        }

        function test_titleAndHeaderFollowTheQueue(data) {
            const pane = createTemporaryObject(paneComponent, top, { manager: fixture.stack(data.texts) })
            compare(find(pane, "title").text, data.title)
            compare(find(pane, "headerCount").text, String(data.texts.length))
            compare(find(pane, "clearButton").visible, data.clear)
            compare(find(pane, "rows").count, data.texts.length)
        }

        function test_clearEmptiesThePaneAtOnce() {
            const pane = createTemporaryObject(paneComponent, top, { manager: fixture.stack(["a", "b", "c"]) })
            mouseClick(find(pane, "clearButton"))
            compare(find(pane, "rows").count, 0)
            compare(find(pane, "title").text, "The paste stack is empty")
            verify(!find(pane, "clearButton").visible)
        }

        function test_longTextsStayOnOneLine() {
            const text = "word ".repeat(40) + "\nsecond line"
            const pane = createTemporaryObject(paneComponent, top, { manager: fixture.stack([text]) })
            const rows = find(pane, "rows")
            waitForRendering(rows)
            const row = rows.itemAtIndex(0)
            verify(row)
            compare(row.height, 36)
        }

        function test_withoutAStackThePaneIsEmpty() {
            const pane = createTemporaryObject(paneComponent, top, { manager: null })
            compare(find(pane, "title").text, "The paste stack is empty")
            verify(!find(pane, "clearButton").visible)
        }
    }
}
