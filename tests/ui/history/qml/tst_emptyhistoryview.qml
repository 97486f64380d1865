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
