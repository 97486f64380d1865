import QtQuick
import QtQuick.Layouts
import QtTest
import Quillbox.Design

Item {
    id: stage
    width: 400
    height: 400

TestCase {
    id: tc
    name: "FlowLayout"
    when: windowShown

    Component {
        id: column
        ColumnLayout {
            width: 128
            spacing: 0
            FlowLayout {
                id: flow
                objectName: "flow"
                Layout.fillWidth: true
                spacing: 8
                Repeater {
                    model: 3
                    Rectangle { implicitWidth: 40; implicitHeight: 20 + index * 5 }
                }
            }
            Rectangle { objectName: "below"; implicitWidth: 10; implicitHeight: 10 }
        }
    }

    function test_wrapsInALayout() {
        const c = createTemporaryObject(column, stage)
        const flow = findChild(c, "flow")
        const below = findChild(c, "below")
        wait(100)
        compare(flow.width, 128)
        compare(flow.implicitHeight, 25 + 8 + 30)
        compare(below.y, flow.implicitHeight)
        c.width = 136
        waitForRendering(c)
        compare(flow.implicitHeight, 30)
        compare(below.y, 30)
    }
}
}
