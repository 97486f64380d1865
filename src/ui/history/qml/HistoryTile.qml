import QtQuick
import Quillbox.Design
import Quillbox.History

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

    Rectangle {
        objectName: "thumbnail"
        anchors.fill: parent
        visible: root.tileStyle === "thumbnail"
        radius: 5
        color: QB.field
        clip: true

        Image {
            anchors.fill: parent
            source: root.tileStyle === "thumbnail" ? root.thumbnail : ""
            sourceSize.width: 96
            sourceSize.height: 96
            fillMode: Image.PreserveAspectCrop
            // The provider only hands over a thumbnail made beforehand, off
            // the main thread: no reader thread (Qt 6.4's can hang at exit).
            asynchronous: false
            cache: false
        }
        Rectangle {
            anchors.fill: parent
            radius: 5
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
