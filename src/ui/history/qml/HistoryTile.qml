import QtQuick
import Quillbox.Design
import Quillbox.Clips

// The leading tile of a history row, from the row's tile roles: a colour
// swatch, an image's thumbnail (made off the main thread, 96 px at most), a
// sensitive-data tile or the kind's tile.
Item {
    id: root

    property string tileStyle: "type"
    property string kind: "text"
    property color swatch: "black"
    property string detector
    property string thumbnail
    property real size: 36
    property real iconSize: 18

    readonly property real radius: QB.playful ? 10 : 6

    implicitWidth: size
    implicitHeight: size

    Rectangle {
        objectName: "swatch"
        anchors.fill: parent
        visible: root.tileStyle === "swatch"
        radius: root.radius
        color: root.swatch
        border.width: 1
        border.color: Qt.rgba(0, 0, 0, 0.1)
    }

    // Rounded like the swatch, the picture inside the corners.
    Rectangle {
        objectName: "thumbnail"
        anchors.fill: parent
        visible: root.tileStyle === "thumbnail"
        radius: root.radius
        color: QB.field

        RoundedThumbnail {
            objectName: "thumbnailPicture"
            anchors.fill: parent
            source: root.tileStyle === "thumbnail" ? root.thumbnail : ""
            radius: root.radius
        }
        Rectangle {
            anchors.fill: parent
            radius: root.radius
            color: "transparent"
            border.width: 1
            border.color: Qt.rgba(0, 0, 0, 0.1)
        }
    }

    QBDetectorTile {
        objectName: "detectorTile"
        anchors.fill: parent
        visible: root.tileStyle === "detector"
        kind: root.detector !== "" ? root.detector : "password"
        size: root.size
        iconSize: root.iconSize
    }

    QBTypeTile {
        objectName: "typeTile"
        anchors.fill: parent
        visible: root.tileStyle === "type"
        kind: root.kind
        size: root.size
        iconSize: root.iconSize
    }
}
