import QtQuick
import Quillbox.Design
import Quillbox.Kit
import Quillbox.Sheets

// The add-tag popover's form as the detail pane shows it, with a name typed.
Rectangle {
    id: root

    required property ViewHost host
    required property var existingTags
    required property string tagName
    required property string colorName

    color: QB.raised
    implicitWidth: form.implicitWidth
    implicitHeight: form.implicitHeight

    AddTagPopoverModel {
        id: tagModel
        existingTags: root.existingTags
        tagName: root.tagName
        selectedColor: root.colorName
    }
    AddTagPopover {
        id: form
        anchors.fill: parent
        model: tagModel
        Component.onCompleted: form.focusName()
    }
}
