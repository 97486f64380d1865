import QtQuick
import Quillbox.Design
import Quillbox.Kit
import Quillbox.Transforms

// The transform picker drawn alone, as its popover shows it.
Rectangle {
    id: root

    required property ViewHost host
    required property TransformPickerViewModel model

    color: QB.raised
    implicitWidth: picker.implicitWidth
    implicitHeight: picker.implicitHeight

    TransformPopover {
        id: picker
        model: root.model
        active: false
    }
}
