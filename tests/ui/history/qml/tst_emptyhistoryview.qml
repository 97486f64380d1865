import QtQuick
import QtTest
import Quillbox.Design
import Quillbox.History

Item {
    id: top
    width: 1056
    height: 748

    Component {
        id: viewComponent
        EmptyHistoryView {
            anchors.fill: parent
            historyKeys: ["Ctrl", "Shift", "Space"]
        }
    }

    SignalSpy {
        id: importSpy
        signalName: "importRequested"
    }
    SignalSpy {
        id: ignoreSpy
        signalName: "ignoreAppsRequested"
    }

    TestCase {
        name: "EmptyHistoryView"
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

        function keycaps(step) {
            const labels = []
            const visit = (item) => {
                if (item.label !== undefined && item.keyHeight !== undefined)
                    labels.push(item.label)
                for (let i = 0; i < item.children.length; ++i)
                    visit(item.children[i])
            }
            visit(step)
            return labels
        }

        function cleanup() {
            fixture.setTheme("classic")
            fixture.setDark(false)
        }

        // The sketch's tiles are drawn in every look, apart from their rows.
        function test_ghostTilesShowInEveryLook_data() {
            return [
                { tag: "classic light", theme: "classic", dark: false },
                { tag: "classic dark", theme: "classic", dark: true },
                { tag: "playful light", theme: "playful", dark: false },
                { tag: "playful dark", theme: "playful", dark: true },
            ]
        }
        function test_ghostTilesShowInEveryLook(data) {
            fixture.setTheme(data.theme)
            fixture.setDark(data.dark)
            const view = createTemporaryObject(viewComponent, top)
            waitForRendering(view)
            const image = grabImage(view)
            for (const name of ["ghostRow2", "ghostRow3"]) {
                const row = find(view, name)
                const tile = find(row, "ghostTile")
                const inTile = tile.mapToItem(view, tile.width / 2, tile.height / 2)
                const inRow = row.mapToItem(view, row.width - 12, row.height / 2)
                const tilePixel = image.pixel(Math.floor(inTile.x), Math.floor(inTile.y))
                const rowPixel = image.pixel(Math.floor(inRow.x), Math.floor(inRow.y))
                const seen = QB.contrast(tilePixel, rowPixel)
                verify(seen >= 1.1, name + ": tile " + tilePixel + " on " + rowPixel + " is " + seen.toFixed(2) + ":1")
            }
        }

        function test_stepsShowTheirKeys() {
            const view = createTemporaryObject(viewComponent, top)
            compare(keycaps(find(view, "step1")), ["Ctrl", "C"])
            compare(keycaps(find(view, "step2")), ["Ctrl", "Shift", "Space"])
            compare(keycaps(find(view, "step3")), ["Enter"])
            view.historyKeys = ["Super", "Alt", "V"]
            compare(keycaps(find(view, "step2")), ["Super", "Alt", "V"])
        }

        function test_contentIsCentredAndNotClipped() {
            const view = createTemporaryObject(viewComponent, top)
            const title = find(view, "title")
            const description = find(view, "description")
            compare(title.text, "Your clipboard history starts here")
            // The description wraps inside its 440 and is never cut.
            compare(description.width, 440)
            verify(description.lineCount > 1)
            verify(!description.truncated)
            const steps = find(view, "steps")
            const centre = steps.mapToItem(view, steps.width / 2, 0).x
            fuzzyCompare(centre, view.width / 2, 1)
        }

        function test_linksAskForTheSettings() {
            const view = createTemporaryObject(viewComponent, top)
            importSpy.target = view
            ignoreSpy.target = view
            importSpy.clear()
            ignoreSpy.clear()
            mouseClick(find(view, "importLink"))
            compare(importSpy.count, 1)
            compare(ignoreSpy.count, 0)
            mouseClick(find(view, "ignoreAppsLink"))
            compare(ignoreSpy.count, 1)
        }
    }
}
