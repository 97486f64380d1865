import QtQuick
import Quillbox.Design

// The framed surface of an onboarding page: as wide as it is offered, as
// high as its content plus the insets. Its content sits in `contentArea`
// (width given, height its own) and is laid out by the caller.
Item {
    id: root

    property real padding: 8
    property real topPadding: padding
    property real bottomPadding: padding
    property real leadingPadding: padding
    property real trailingPadding: padding
    default property alias content: contentArea.data

    implicitHeight: contentArea.childrenRect.height + topPadding + bottomPadding

    Rectangle {
        anchors.fill: parent
        radius: QB.playful ? 16 : 12
        color: QB.raised
        border.color: QB.line
        border.width: QB.playful ? 1.5 : 1
    }

    Item {
        id: contentArea
        x: root.leadingPadding
        y: root.topPadding
        width: Math.max(0, root.width - root.leadingPadding - root.trailingPadding)
        height: childrenRect.height
    }
}
