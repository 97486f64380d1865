import QtQuick
import QtQuick.Layouts
import Quillbox.Design

// The line between two rows of a group, `inset` from the leading edge.
Item {
    id: root

    property real inset: 14

    width: parent ? parent.width : implicitWidth
    implicitHeight: 1
    Layout.fillWidth: true

    QBHairline {
        x: root.inset
        width: Math.max(0, root.width - root.inset)
    }
}
