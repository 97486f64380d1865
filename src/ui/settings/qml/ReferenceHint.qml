import QtQuick
import Quillbox.Design

// One line of the history window's key reference: key caps and what they do.
Row {
    id: root

    required property var keys
    required property string label

    spacing: 4

    QBKeys {
        anchors.verticalCenter: parent.verticalCenter
        keys: root.keys
        spacing: 4
    }
    Text {
        anchors.verticalCenter: parent.verticalCenter
        text: root.label
        font: QB.systemFont(11)
        color: QB.text2
        textFormat: Text.PlainText
    }
}
