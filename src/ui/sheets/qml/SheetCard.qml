import QtQuick
import QtQuick.Layouts
import Quillbox.Design

// A card of the image-text sheet: its items stacked 10 apart, padded 14, on
// the raised surface with a hairline border.
Rectangle {
    id: root

    default property alias content: column.data

    implicitHeight: column.implicitHeight + 28
    radius: QB.playful ? 16 : 10
    color: QB.raised
    border.color: QB.line
    border.width: 1

    ColumnLayout {
        id: column
        x: 14
        y: 14
        width: root.width - 28
        spacing: 10
    }
}
