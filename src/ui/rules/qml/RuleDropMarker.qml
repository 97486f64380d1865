import QtQuick
import Quillbox.Design

// Where a dragged row would land: a ring and a line across the list, centred
// on `centerY` (the gap's line in the list).
Row {
    id: marker

    property real centerY

    objectName: "dropMarker"
    x: 6
    y: centerY - 4
    height: 8
    spacing: 0
    enabled: false

    Rectangle {
        width: 8
        height: 8
        radius: 4
        color: QB.raised
        border.color: QB.accent
        border.width: 2
    }
    Rectangle {
        anchors.verticalCenter: parent.verticalCenter
        width: marker.width - 8
        height: 2
        color: QB.accent
    }
}
