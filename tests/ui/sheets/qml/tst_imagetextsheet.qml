import QtQuick
import QtTest
import Quillbox.Design
import Quillbox.Sheets
import SheetsTest

Item {
    id: top
    width: 600
    height: 550

    Component {
        id: sheetComponent
        OCRResultSheetView {
            anchors.fill: parent
        }
    }

    SignalSpy { id: saveSpy; signalName: "saveRequested" }
    SignalSpy { id: copySpy; signalName: "copyRequested" }
    SignalSpy { id: closeSpy; signalName: "closeRequested" }

    TestCase {
        name: "ImageTextSheet"
        when: windowShown

        function cleanup() {
            SheetsFixture.setLook("classic", false)
        }

        // While the picture is read: a spinner that is seen, centred over its
        // line, and a Copy that looks as unavailable as it is.
        function test_processing_data() {
            return [
                { tag: "classic light", theme: "classic", dark: false },
                { tag: "classic dark", theme: "classic", dark: true },
                { tag: "playful light", theme: "playful", dark: false },
                { tag: "playful dark", theme: "playful", dark: true },
            ]
        }
        function test_processing(data) {
            SheetsFixture.setLook(data.theme, data.dark)
            const view = createTemporaryObject(sheetComponent, top, { model: SheetsFixture.newImageTextSheet() })
            compare(view.model.state, OCRResultSheetModel.Processing)
            const spinner = findChild(view, "spinner")
            const label = findChild(view, "processingLabel")
            verify(spinner && label)
            waitForRendering(view)
            const image = grabImage(view)
            const at = spinner.mapToItem(view, 0, 0)
            const background = image.pixel(Math.floor(at.x) - 30, Math.floor(at.y))
            // Its brightest spokes stand out; all of them, the faint ones
            // too, give its extent.
            let left = view.width, right = -1, strong = 0
            for (let x = Math.floor(at.x) - 20; x < at.x + spinner.width + 20; ++x)
                for (let y = Math.floor(at.y); y < at.y + spinner.height; ++y) {
                    const contrast = QB.contrast(image.pixel(x, y), background)
                    if (contrast >= 3)
                        ++strong
                    if (contrast >= 1.1) {
                        left = Math.min(left, x)
                        right = Math.max(right, x)
                    }
                }
            verify(strong > 0, "no pixel of the spinner stands out from " + background)
            // The sheet's body is inset evenly: its middle is the sheet's.
            const centre = view.width / 2
            verify(Math.abs((left + right + 1) / 2 - centre) <= 2,
                   "spinner drawn from " + left + " to " + right + ", the sheet's middle at " + centre)
            verify(Math.abs(label.mapToItem(view, label.contentWidth / 2 + (label.width - label.contentWidth) / 2, 0).x - centre) <= 2)

            const copy = findChild(view, "copy")
            verify(!copy.enabled)
            verify(copy.opacity <= 0.5)
        }

        function makeSheet(text) {
            const view = createTemporaryObject(sheetComponent, top, { model: SheetsFixture.newImageTextSheet() })
            view.model.extractedText = text
            for (const spy of [saveSpy, copySpy, closeSpy]) {
                spy.clear()
                spy.target = view.model
            }
            return view
        }

        // The sheet's keys, wherever the focus is: Escape cancels, Ctrl+Return
        // saves a text that is not empty, Return alone does nothing.
        function test_keys_data() {
            return [
                { tag: "Escape", key: Qt.Key_Escape, held: Qt.NoModifier, text: "x", saves: 0, closes: 1 },
                { tag: "Escape, no text", key: Qt.Key_Escape, held: Qt.NoModifier, text: "", saves: 0, closes: 1 },
                { tag: "Return", key: Qt.Key_Return, held: Qt.NoModifier, text: "x", saves: 0, closes: 0 },
                { tag: "Ctrl+Return", key: Qt.Key_Return, held: Qt.ControlModifier, text: "x", saves: 1, closes: 1 },
                { tag: "Ctrl+Enter", key: Qt.Key_Enter, held: Qt.ControlModifier, text: "x", saves: 1, closes: 1 },
                { tag: "Ctrl+Return, no text", key: Qt.Key_Return, held: Qt.ControlModifier, text: "", saves: 0, closes: 0 },
            ]
        }
        function test_keys(data) {
            const view = makeSheet(data.text)
            waitForRendering(view)
            keyClick(data.key, data.held)
            compare(saveSpy.count, data.saves)
            compare(closeSpy.count, data.closes)
            compare(copySpy.count, 0)
        }

        // Cancel, Copy and the default button, in that order in the footer.
        function test_footerButtons() {
            const view = makeSheet("x")
            waitForRendering(view)
            const cancel = findChild(view, "cancel"), copy = findChild(view, "copy"), save = findChild(view, "save")
            verify(cancel.mapToItem(view, 0, 0).x + cancel.width <= copy.mapToItem(view, 0, 0).x)
            verify(copy.mapToItem(view, 0, 0).x + copy.width <= save.mapToItem(view, 0, 0).x)
            compare(save.text, "Save as new item")
            mouseClick(copy)
            compare(copySpy.count, 1)
            compare(copySpy.signalArguments[0][0], "x")
            mouseClick(save)
            compare(saveSpy.count, 1)
            mouseClick(cancel)
            compare(closeSpy.count, 3)
        }
    }
}
