import QtQuick
import Quillbox.Design
import Quillbox.Detail
import Quillbox.Kit

// The detail pane as the history window shows it, over one demo clip;
// `revealed` shows a masked clip after its Reveal. With `firstClipId` the
// pane shows that clip first and then moves on, as the window's pane does
// when the selection moves.
Rectangle {
    id: root

    required property ViewHost host
    required property DetailViewModel detail
    required property string clipId
    required property bool revealed
    property string firstClipId: ""

    color: QB.raised
    implicitHeight: pane.implicitHeight

    // On to the sample once the first clip has been drawn.
    Connections {
        target: root.Window.window
        enabled: root.firstClipId !== "" && root.detail.clipId !== root.clipId
        function onFrameSwapped() {
            root.detail.clipId = root.clipId
        }
    }

    DetailPane {
        id: pane
        anchors.fill: parent
        model: root.detail
        Component.onCompleted: {
            if (root.revealed)
                pane.model.reveal()
        }
    }
}
