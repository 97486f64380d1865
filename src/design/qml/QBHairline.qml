import QtQuick
import QtQuick.Layouts
import Quillbox.Design

// A 1-point rule, horizontal or vertical, spanning the space offered.
//
// It is drawn a hair short of opaque. The software renderer takes an opaque
// item to cover the pixel rows inside its bounds, rounded inwards, while it
// paints the rows its bounds round to; a rule between two pixel rows (after
// text of a fractional height above it) so covered the row below the one it
// paints, which was then left unpainted (black in a window with an alpha
// channel) wherever a closing menu or popover made the window repaint.
Rectangle {
    property bool vertical: false
    // The rule's colour; drawn at 254/255 of its opacity.
    property color lineColor: QB.line

    implicitWidth: 1
    implicitHeight: 1
    width: vertical ? 1 : (parent ? parent.width : 1)
    height: vertical ? (parent ? parent.height : 1) : 1
    Layout.fillWidth: !vertical
    Layout.fillHeight: vertical
    Layout.preferredWidth: vertical ? 1 : -1
    Layout.preferredHeight: vertical ? -1 : 1
    color: Qt.rgba(lineColor.r, lineColor.g, lineColor.b, lineColor.a * 254 / 255)
}
