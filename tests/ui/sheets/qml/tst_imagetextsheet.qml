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
            compare(view.model.state, "processing")
            const spinner = findChild(view, "spinner")
            const label = findChild(view, "processingLabel")
            verify(spinner && label)
            waitForRendering(view)
            const image = grabImage(view)
            const at = spinner.mapToItem(view, 0, 0)
            const background = image.pixel(Math.floor(at.x) - 30, Math.floor(at.y))
            let left = view.width, right = -1
            for (let x = Math.floor(at.x) - 20; x < at.x + spinner.width + 20; ++x)
                for (let y = Math.floor(at.y); y < at.y + spinner.height; ++y)
                    if (QB.contrast(image.pixel(x, y), background) >= 3) {
                        left = Math.min(left, x)
                        right = Math.max(right, x)
                    }
            verify(right >= left, "no pixel of the spinner stands out from " + background)
            // The sheet's body is inset evenly: its middle is the sheet's.
            const centre = view.width / 2
            verify(Math.abs((left + right + 1) / 2 - centre) <= 2,
                   "spinner drawn from " + left + " to " + right + ", the sheet's middle at " + centre)
            verify(Math.abs(label.mapToItem(view, label.contentWidth / 2 + (label.width - label.contentWidth) / 2, 0).x - centre) <= 2)

            const copy = findChild(view, "copy")
            verify(!copy.enabled)
            verify(copy.opacity <= 0.5)
        }
    }
}
