import QtQuick
import QtQuick.Layouts
import Quillbox.Design
import Quillbox.Transforms

// Rows of one height made by a Repeater, placed by their index: not
// directly in a layout (a layout pass must not hold a row the Repeater has
// deleted), and in place as soon as they are made.
Item {
    id: stack
    required property TransformRowModel model
    required property int rowHeight
    property alias delegate: rows.delegate

    // From the model: the height is known before the rows are made.
    Layout.fillWidth: true
    implicitHeight: stack.model.count * stack.rowHeight

    Repeater {
        id: rows
        model: stack.model
    }
}
