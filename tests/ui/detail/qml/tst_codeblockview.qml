import QtQuick
import QtTest
import Quillbox.Detail

Item {
    id: top
    width: 520
    height: 600

    Component {
        id: viewComponent
        CodeBlockView {
            width: 400
            code: ""
        }
    }

    // A pane that scrolls vertically around a code view.
    Component {
        id: paneComponent
        Flickable {
            width: 420
            height: 200
            contentHeight: paneView.implicitHeight
            property alias view: paneView
            CodeBlockView {
                id: paneView
                width: 400
                code: Array(60).fill("let value = 1 + 2 + 3 + 4 + 5 + 6 + 7 + 8 + 9 + 10 + 11 + 12 + 13 + 14").join("\n")
            }
        }
    }

    TestCase {
        name: "CodeBlockView"
        when: windowShown

        function scrollerOf(view) {
            for (let i = 0; i < view.children.length; ++i)
                if (view.children[i].allowsHorizontal !== undefined)
                    return view.children[i]
            return null
        }

        function test_heightFollowsTheLines_data() {
            return [
                { tag: "empty text", code: "", lines: 1 },
                { tag: "three lines", code: "a\nb\nc", lines: 3 },
                { tag: "trailing line feed", code: "a\n", lines: 2 },
            ]
        }

        function test_heightFollowsTheLines(data) {
            const view = createTemporaryObject(viewComponent, top, { code: data.code })
            compare(view.model.lineCount, data.lines)
            compare(view.implicitHeight, data.lines * 20 + 24)
        }

        function test_coloursArriveForALanguage() {
            const view = createTemporaryObject(viewComponent, top,
                                               { code: "struct Point { var x: Int }", language: "Swift" })
            verify(!view.model.highlighted)
            tryCompare(view.model, "highlighted", true, 20000)
        }

        function test_sidewaysWheelScrollsLongLines() {
            const view = createTemporaryObject(viewComponent, top, { code: "x".repeat(400) })
            const scroller = scrollerOf(view)
            verify(scroller.contentWidth > scroller.width)
            mouseWheel(view, 200, 20, -120, 0)
            verify(scroller.contentX > 0)
            const x = scroller.contentX
            mouseWheel(view, 200, 20, 0, -120)
            compare(scroller.contentX, x)
            // Shift turns the vertical wheel sideways.
            mouseWheel(view, 200, 20, 0, -120, Qt.NoButton, Qt.ShiftModifier)
            verify(scroller.contentX > x)
            // A new text starts at the left edge again.
            view.code = "y".repeat(400)
            compare(scroller.contentX, 0)
        }

        function test_wrappingStopsSidewaysScrolling() {
            const view = createTemporaryObject(viewComponent, top, { code: "word ".repeat(100) })
            const scroller = scrollerOf(view)
            mouseWheel(view, 200, 20, -120, 0)
            verify(scroller.contentX > 0)
            view.wrap = true
            compare(scroller.contentX, 0)
            verify(view.implicitHeight > 20 + 24)
            compare(scroller.contentWidth, scroller.width - 14)
            mouseWheel(view, 200, 20, -120, 0)
            compare(scroller.contentX, 0)
            view.wrap = false
            compare(view.implicitHeight, 20 + 24)
        }

        // A view already shown gets long texts one after another, as the
        // detail pane does: its width follows them, and no binding loops.
        function test_longTextsFollowEachOther() {
            failOnWarning(/Binding loop/)
            const view = createTemporaryObject(viewComponent, top, { code: "short" })
            const scroller = scrollerOf(view)
            const lines = []
            for (let k = 0; k < 420; ++k)
                lines.push("    " + (k * k * 37 % 65536) + ", // level " + k)
            view.content = { code: lines.join("\n"), language: "C++" }
            compare(view.model.lineCount, 400)
            compare(scroller.contentWidth, scroller.width)
            view.content = { code: "x".repeat(1200), language: "JavaScript" }
            compare(view.model.lineCount, 1)
            // The end of the line can be scrolled to.
            const text = scroller.children[0]
            verify(scroller.contentWidth >= text.contentWidth + 14, scroller.contentWidth + " " + text.contentWidth)
            verify(scroller.contentWidth > 1000 * 7, scroller.contentWidth)
            view.content = { code: "short", language: "" }
            compare(scroller.contentWidth, scroller.width)
        }

        function test_verticalWheelScrollsThePane() {
            const pane = createTemporaryObject(paneComponent, top)
            compare(pane.contentY, 0)
            mouseWheel(pane.view, 200, 50, 0, -120)
            tryVerify(() => pane.contentY > 0)
        }
    }
}
