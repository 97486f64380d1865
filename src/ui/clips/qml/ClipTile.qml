import QtQuick
import Quillbox.Design
import Quillbox.Clips

// The leading tile of a clip's row, from the row's tile roles: a colour
// swatch, an image's thumbnail (made off the main thread, 96 px at most), a
// sensitive-data tile or the kind's tile.
Item {
    id: root

    property int tileStyle: ClipListModel.Type
    property string kind: "text"
    property color swatch: "black"
    property string detector
    property string thumbnail
    property real size: 28
    property real iconSize: 14
    // Corner radius of the thumbnail, and whether it has a hairline border.
    property real thumbnailRadius: 5
    property bool thumbnailBorder: true
    // Shows behind the thumbnail, and in its place while it is being made.
    property color thumbnailFill: "transparent"

    readonly property real radius: QB.playful ? 10 : 6

    implicitWidth: size
    implicitHeight: size

    Rectangle {
        objectName: "swatch"
        anchors.fill: parent
        visible: root.tileStyle === ClipListModel.Swatch
        radius: root.radius
        // Hidden, it draws nothing (the scene then holds nothing for it).
        color: visible ? root.swatch : "transparent"
        border.width: visible ? 1 : 0
        border.color: Qt.rgba(0, 0, 0, 0.1)
    }

    Rectangle {
        objectName: "thumbnail"
        anchors.fill: parent
        visible: root.tileStyle === ClipListModel.Thumbnail
        radius: root.thumbnailRadius
        color: visible ? root.thumbnailFill : "transparent"

        RoundedThumbnail {
            objectName: "thumbnailPicture"
            anchors.fill: parent
            source: root.tileStyle === ClipListModel.Thumbnail ? root.thumbnail : ""
            radius: root.thumbnailRadius
        }
        Rectangle {
            anchors.fill: parent
            visible: root.thumbnailBorder
            radius: root.thumbnailRadius
            color: "transparent"
            border.width: visible ? 1 : 0
            border.color: Qt.rgba(0, 0, 0, 0.1)
        }
    }

    QBDetectorTile {
        objectName: "detectorTile"
        anchors.fill: parent
        visible: root.tileStyle === ClipListModel.Detector
        kind: root.detector !== "" ? root.detector : "password"
        size: root.size
        iconSize: root.iconSize
    }

    QBTypeTile {
        objectName: "typeTile"
        anchors.fill: parent
        visible: root.tileStyle === ClipListModel.Type
        kind: root.kind
        size: root.size
        iconSize: root.iconSize
    }
}
