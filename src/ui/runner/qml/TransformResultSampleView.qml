import QtQuick
import Quillbox.Design
import Quillbox.Kit
import Quillbox.Transforms

// The transform result panel drawn alone, inset as the detail pane shows it.
Rectangle {
    id: root

    required property ViewHost host
    required property TransformResultModel model

    color: QB.raised
    implicitHeight: panel.implicitHeight + 32

    TransformResultView {
        id: panel
        x: 16
        y: 16
        width: root.width - 32
        model: root.model
    }
}
