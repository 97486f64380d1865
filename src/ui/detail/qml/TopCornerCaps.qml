import QtQuick
import QtQuick.Shapes

// Rounds the top corners of a rectangular picture: fills what lies outside
// a corner of `radius` in `color` (the background the card stands on).
Shape {
    id: root

    property real radius: 10
    property color color: "transparent"

    ShapePath {
        fillColor: root.color
        strokeWidth: -1
        startX: 0
        startY: 0
        PathLine { x: root.radius; y: 0 }
        PathArc { x: 0; y: root.radius; radiusX: root.radius; radiusY: root.radius; direction: PathArc.Counterclockwise }
        PathLine { x: 0; y: 0 }
    }
    ShapePath {
        fillColor: root.color
        strokeWidth: -1
        startX: root.width
        startY: 0
        PathLine { x: root.width; y: root.radius }
        PathArc { x: root.width - root.radius; y: 0; radiusX: root.radius; radiusY: root.radius; direction: PathArc.Counterclockwise }
        PathLine { x: root.width; y: 0 }
    }
}
