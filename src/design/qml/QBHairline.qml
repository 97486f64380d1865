import QtQuick
import QtQuick.Layouts
import Quillbox.Design

// A 1-point rule, horizontal or vertical, spanning the space offered.
Rectangle {
    property bool vertical: false

    implicitWidth: 1
    implicitHeight: 1
    width: vertical ? 1 : (parent ? parent.width : 1)
    height: vertical ? (parent ? parent.height : 1) : 1
    Layout.fillWidth: !vertical
    Layout.fillHeight: vertical
    Layout.preferredWidth: vertical ? 1 : -1
    Layout.preferredHeight: vertical ? -1 : 1
    color: QB.line
}
