pragma ComponentBehavior: Bound

import QtQuick
import Quillbox.Design

// A grip of three rows of two dots, `size` points square.
Item {
    id: root

    property real size: 14
    property color color: QB.text3

    implicitWidth: size
    implicitHeight: size

    Column {
        anchors.centerIn: parent
        spacing: root.size * 0.14
        Repeater {
            model: 3
            Row {
                spacing: root.size * 0.18
                Repeater {
                    model: 2
                    Rectangle {
                        width: root.size * 0.16
                        height: width
                        radius: width / 2
                        color: root.color
                    }
                }
            }
        }
    }
}
