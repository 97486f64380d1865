import QtQuick
import Quillbox.Design
import Quillbox.History

// The detail pane of the selected clip (`clipId`), filling the right column.
// Stand-in until the detail pane is built: an empty frame.
Rectangle {
    id: root

    required property ModalWindowViewModel model
    required property string clipId

    color: QB.raised
}
