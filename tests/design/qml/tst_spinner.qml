import QtQuick
import QtTest
import Quillbox.Design
import Quillbox.Gallery

// The progress indicator moves in steps while it runs and is shown, and only
// then; it is drawn in every look and keeps what a screen reader reads.
Item {
    id: stage
    width: 200
    height: 200

    Component {
        id: spinnerComponent
        Rectangle {
            width: 64
            height: 64
            color: QB.win
            property alias spinner: spinner
            QBSpinner {
                id: spinner
                objectName: "listLoading"
                anchors.centerIn: parent
                Accessible.name: "Loading history"
            }
        }
    }

    TestCase {
        name: "Spinner"
        when: windowShown

        function cleanup() {
            Gallery.themeId = "classic"
            Gallery.dark = false
            Gallery.reduceMotion = false
        }

        function make(properties) {
            const box = createTemporaryObject(spinnerComponent, stage, properties || {})
            verify(box)
            return box
        }

        function waitForStep(spinner) {
            const from = spinner.step
            tryVerify(() => spinner.step !== from, 5000, "the step stayed at " + from)
        }

        // The pixels of `box` that stand out from its fill.
        function inkIn(box) {
            const image = grabImage(box)
            let ink = 0
            for (let x = 0; x < box.width; ++x)
                for (let y = 0; y < box.height; ++y)
                    if (QB.contrast(image.pixel(x, y), box.color) >= 1.5)
                        ++ink
            return ink
        }

        // Each step is drawn: the picture after a step differs from the one before.
        function test_stepsAndRedrawsWhileRunning() {
            const box = make()
            const spinner = box.spinner
            verify(spinner.stepping)
            waitForRendering(box)
            const before = grabImage(box)
            waitForStep(spinner)
            waitForRendering(box)
            tryVerify(() => !grabImage(box).equals(before), 5000, "the step was not drawn")
        }

        // Stopped, or hidden itself or through a parent: no timer runs and, when
        // stopped, nothing is drawn. Running and shown again, it steps again.
        function test_stepsOnlyWhileRunningAndShown_data() {
            return [
                { tag: "stopped", stop: (box) => box.spinner.running = false, go: (box) => box.spinner.running = true },
                { tag: "hidden", stop: (box) => box.spinner.visible = false, go: (box) => box.spinner.visible = true },
                { tag: "parent hidden", stop: (box) => box.visible = false, go: (box) => box.visible = true },
            ]
        }
        function test_stepsOnlyWhileRunningAndShown(data) {
            const box = make()
            const spinner = box.spinner
            waitForStep(spinner)
            data.stop(box)
            verify(!spinner.stepping)
            if (data.tag === "stopped") {
                waitForRendering(box)
                compare(inkIn(box), 0)
            }
            data.go(box)
            verify(spinner.stepping)
            waitForStep(spinner)
        }

        // Seen over the window colour in both families and appearances.
        function test_drawnInEveryLook_data() {
            return [
                { tag: "classic light", theme: "classic", dark: false },
                { tag: "classic dark", theme: "classic", dark: true },
                { tag: "playful light", theme: "playful", dark: false },
                { tag: "playful dark", theme: "playful", dark: true },
            ]
        }
        function test_drawnInEveryLook(data) {
            Gallery.themeId = data.theme
            Gallery.dark = data.dark
            const box = make()
            waitForRendering(box)
            const image = grabImage(box)
            let strong = 0
            for (let x = 0; x < box.width; ++x)
                for (let y = 0; y < box.height; ++y)
                    if (QB.contrast(image.pixel(x, y), box.color) >= 3)
                        ++strong
            verify(strong >= 4, strong + " pixels stand out from " + box.color)
        }

        // Reduce Motion slows the steps down but keeps them: the indicator
        // still tells that work goes on. Switched while it runs, it takes effect.
        function test_reduceMotionSlowsTheSteps() {
            const box = make()
            const spinner = box.spinner
            const normal = spinner.stepInterval
            Gallery.reduceMotion = true
            verify(QB.reduceMotion)
            verify(spinner.stepInterval >= 2 * normal, spinner.stepInterval + " ms a step against " + normal)
            verify(spinner.stepping)
            waitForStep(spinner)
            Gallery.reduceMotion = false
            compare(spinner.stepInterval, normal)
        }

        // What the callers give a screen reader stays: the name, and the
        // indicator's role (as a busy indicator has), whether running or not.
        function test_keepsItsAccessibleNameAndRole() {
            const box = make()
            const spinner = box.spinner
            compare(spinner.Accessible.name, "Loading history")
            compare(spinner.Accessible.role, Accessible.Indicator)
            spinner.running = false
            compare(spinner.Accessible.name, "Loading history")
            compare(spinner.Accessible.role, Accessible.Indicator)
        }
    }
}
