import QtQuick
import Quillbox.App
import Quillbox.Design
import Quillbox.History
import Quillbox.Detail

// The detail pane as the history window shows it, over one demo clip;
// `revealed` shows a masked clip after its Reveal.
Rectangle {
    id: root

    required property ViewHost host
    required property MainWindowViewModel history
    required property string clipId
    required property bool revealed

    color: QB.raised
    implicitHeight: pane.implicitHeight

    DetailPane {
        id: pane
        anchors.fill: parent
        history: root.history
        clipId: root.clipId
        Component.onCompleted: {
            if (root.revealed)
                pane.model.reveal()
        }
    }
}
