import QtQuick
import Quillbox.Design

// A text with some UTF-16 ranges ([location, length] pairs or {location,
// length} objects) in `highlightColor` and semibold; everything else plain.
Item {
    id: root

    property string text
    property var highlights: []
    property alias font: label.font
    property color highlightColor: QB.accentText
    property alias color: label.color
    property alias elide: label.elide
    property alias wrapMode: label.wrapMode
    property alias maximumLineCount: label.maximumLineCount
    property alias horizontalAlignment: label.horizontalAlignment
    readonly property alias lineCount: label.lineCount
    readonly property bool highlighted: highlights && highlights.length > 0

    implicitWidth: label.implicitWidth
    implicitHeight: label.implicitHeight

    Text {
        id: label
        width: root.width
        height: root.height
        verticalAlignment: Text.AlignVCenter
        color: QB.text
        textFormat: root.highlighted ? Text.StyledText : Text.PlainText
        text: root.highlighted ? QB.highlightedText(root.text, root.highlights, root.highlightColor) : root.text
    }
}
