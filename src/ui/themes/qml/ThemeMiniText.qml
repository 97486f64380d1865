import QtQuick
import Quillbox.Design

// A one-line text of the history preview, in the system font, cut at its end.
Text {
    property real size: 6
    property int weight: Font.Normal

    font: QB.systemFont(size, weight)
    elide: Text.ElideRight
    maximumLineCount: 1
    textFormat: Text.PlainText
}
