import QtQuick
import Quillbox.Design
import Quillbox.Kit
import Quillbox.Sheets

// The Live Text view in the detail pane's picture box.
Rectangle {
    id: root

    required property ViewHost host
    required property LiveTextViewModel model
    required property url source

    color: QB.raised

    Rectangle {
        anchors.fill: parent
        anchors.margins: 24
        radius: QB.playful ? 16 : 10
        color: QB.content
        border.color: QB.line
        border.width: 1
        LiveTextImageView {
            anchors.fill: parent
            anchors.margins: 1
            model: root.model
            source: root.source
        }
    }
}
