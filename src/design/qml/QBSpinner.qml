pragma ComponentBehavior: Bound

import QtQuick
import Quillbox.Design

// The indeterminate progress indicator: spokes round the centre, the
// brightest moving on clockwise with a fading tail. It moves in whole steps
// from a timer, a turn a second (one step every 83 ms with twelve spokes), so
// its window is asked to redraw 12 times a second and no more; under Reduce
// Motion it steps three times slower. It steps only while running and shown
// in a shown window, and draws nothing while stopped. A screen reader reads
// it as an indicator (as a busy indicator) with the name the caller gives.
Item {
    id: root

    property bool running: true
    property color color: QB.text2
    // The spoke drawn brightest (0 … spokes - 1).
    readonly property alias step: stepper.step
    // Twelve spokes; eight at small sizes, where twelve run together.
    readonly property int spokes: Math.min(width, height) < 20 ? 8 : 12
    // A turn a second; three under Reduce Motion.
    readonly property int stepInterval: Math.round(1000 / spokes) * (QB.reduceMotion ? 3 : 1)
    readonly property bool stepping: ticker.running

    implicitWidth: 32
    implicitHeight: 32
    Accessible.role: Accessible.Indicator

    QtObject {
        id: stepper
        property int step: 0
    }

    Timer {
        id: ticker
        interval: root.stepInterval
        repeat: true
        running: root.running && root.visible && root.Window.visibility !== Window.Hidden
        onTriggered: stepper.step = (stepper.step + 1) % root.spokes
    }

    Item {
        id: face
        anchors.centerIn: parent
        width: Math.min(root.width, root.height)
        height: width
        visible: root.running

        Repeater {
            model: root.spokes
            Rectangle {
                id: spoke
                required property int index
                // Steps behind the brightest spoke.
                readonly property int behind: (stepper.step - spoke.index + root.spokes) % root.spokes

                x: (face.width - width) / 2
                width: Math.max(1.5, face.width / 12)
                height: face.height * 0.28
                radius: width / 2
                antialiasing: true
                color: root.color
                opacity: 1 - 0.75 * spoke.behind / (root.spokes - 1)
                transform: Rotation {
                    origin.x: spoke.width / 2
                    origin.y: face.height / 2
                    angle: 360 * spoke.index / root.spokes
                }
            }
        }
    }
}
