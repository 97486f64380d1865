pragma ComponentBehavior: Bound
import QtQuick
import Quillbox.Kit

// A view made in parts, each of many items: a step of its own while the
// window is hidden, at once while it is shown.
Item {
    id: root

    required property ViewHost host
    readonly property bool shown: Window.visibility !== Window.Hidden
    readonly property bool made: first.ready && second.ready && third.ready

    Column {
        ViewPart {
            id: first
            objectName: "firstPart"
            width: 10
            height: 100
            asynchronous: !root.shown
            component: Column {
                objectName: "first"
                Repeater {
                    model: 3000
                    Rectangle {
                        width: 10
                        height: 2
                    }
                }
            }
        }
        ViewPart {
            id: second
            objectName: "secondPart"
            width: 10
            height: 100
            asynchronous: !root.shown
            component: Column {
                objectName: "second"
                Repeater {
                    model: 3000
                    Rectangle {
                        width: 10
                        height: 2
                    }
                }
            }
        }
        ViewPart {
            id: third
            objectName: "thirdPart"
            width: 10
            height: 100
            asynchronous: !root.shown
            component: Column {
                objectName: "third"
                Repeater {
                    model: 3000
                    Rectangle {
                        width: 10
                        height: 2
                    }
                }
            }
        }
    }
}
