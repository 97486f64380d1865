import QtQuick
import QtTest
import Quillbox.Design
import Quillbox.Sheets

Item {
    id: top
    width: 400
    height: 300

    Component {
        id: modelComponent
        AddTagPopoverModel {}
    }
    Component {
        id: viewComponent
        AddTagPopover {}
    }
    // The detail pane it opens over.
    Component {
        id: paneComponent
        Rectangle {
            anchors.fill: parent
            color: QB.content
        }
    }

    SignalSpy {
        id: addedSpy
        signalName: "added"
    }
    SignalSpy {
        id: dismissedSpy
        signalName: "dismissed"
    }

    TestCase {
        name: "AddTagPopover"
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

        function open(existing) {
            const model = createTemporaryObject(modelComponent, top, { existingTags: existing })
            const view = createTemporaryObject(viewComponent, top, { model: model })
            addedSpy.clear()
            dismissedSpy.clear()
            addedSpy.target = model
            dismissedSpy.target = model
            view.focusName()
            waitForRendering(view)
            return view
        }

        // Over the detail pane, the popover's edge is seen.
        function test_itsEdgeStandsApartFromThePane() {
            createTemporaryObject(paneComponent, top)
            const view = open([])
            view.x = 20
            view.y = 20
            waitForRendering(top)
            const image = grabImage(top)
            const y = view.y + view.height / 2
            const pane = image.pixel(10, y)
            let edge = 1
            for (let x = view.x; x < view.x + 3; ++x)
                edge = Math.max(edge, QB.contrast(image.pixel(x, y), pane))
            verify(edge >= 1.3, "edge " + edge.toFixed(2) + ":1 against " + pane)
        }

        function type(text) {
            for (let i = 0; i < text.length; ++i)
                keyClick(text[i])
        }

        function test_typeChooseAndReturnAdds() {
            const view = open([])
            compare(view.width, 260)
            const add = find(view, "add")
            compare(add.enabled, false)
            compare(add.opacity, 0.5)
            compare(find(view, "preview").visible, false)

            type("  Work  ")
            compare(view.model.tagName, "  Work  ")
            compare(find(view, "preview").visible, true)
            compare(find(view, "chipText").text, "Work")
            mouseClick(find(view, "swatch-teal"))
            compare(view.model.selectedColor, "teal")
            compare(add.enabled, true)
            compare(add.opacity, 1.0)

            keyClick(Qt.Key_Return)
            compare(addedSpy.count, 1)
            compare(addedSpy.signalArguments[0][0], "Work")
            compare(addedSpy.signalArguments[0][1], "teal")
            compare(dismissedSpy.count, 1)
        }

        function test_invalidNamesAreRefused() {
            const view = open(["work"])
            type("   ")
            keyClick(Qt.Key_Return)
            compare(addedSpy.count, 0)
            compare(find(view, "validationMessage").visible, false)
            compare(find(view, "preview").visible, false)

            view.model.tagName = "Work"
            compare(find(view, "validationMessage").text, "Tag already exists")
            compare(find(view, "validationMessage").visible, true)
            mouseClick(find(view, "add"))
            keyClick(Qt.Key_Return)
            compare(addedSpy.count, 0)
            compare(dismissedSpy.count, 0)
        }

        function test_addButtonAndCancel() {
            const view = open([])
            type("urgent")
            mouseClick(find(view, "add"))
            compare(addedSpy.count, 1)
            compare(addedSpy.signalArguments[0][1], "blue")

            const again = open([])
            type("draft")
            mouseClick(find(again, "cancel"))
            compare(addedSpy.count, 0)
            compare(dismissedSpy.count, 1)
        }

        function test_escapeClosesWithoutAdding() {
            open([])
            type("later")
            keyClick(Qt.Key_Escape)
            compare(addedSpy.count, 0)
            compare(dismissedSpy.count, 1)
        }
    }
}
