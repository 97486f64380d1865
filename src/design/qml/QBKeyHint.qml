import QtQuick
import Quillbox.Design

// The keys of a shortcut followed by a short caption.
Row {
    id: root

    property var keys: []
    property string label

    spacing: 5

    QBKeys {
        anchors.verticalCenter: parent.verticalCenter
        keys: root.keys
        spacing: 3
    }
    Text {
        anchors.verticalCenter: parent.verticalCenter
        text: root.label
        font: QB.systemFont(11)
        color: QB.text2
        textFormat: Text.PlainText
    }
}
