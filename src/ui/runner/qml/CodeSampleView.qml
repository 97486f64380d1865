import QtQuick
import Quillbox.Design
import Quillbox.Detail
import Quillbox.Kit

// The code view as the detail pane shows it: on the window background, with
// the pane's side margins.
Rectangle {
    id: root

    required property ViewHost host
    required property string code
    required property string language
    required property bool wrap

    color: QB.win
    implicitHeight: view.implicitHeight + 48

    CodeBlockView {
        id: view
        x: 24
        y: 24
        width: root.width - 48
        code: root.code
        language: root.language
        wrap: root.wrap
    }
}
