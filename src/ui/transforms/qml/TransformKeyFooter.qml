pragma ComponentBehavior: Bound
import QtQuick
import Quillbox.Design

// The key hints under a picker column: a key cap and its word per pair.
Item {
    id: root

    property var keys: []
    property var labels: []

    implicitHeight: 32
    implicitWidth: hints.implicitWidth + 24

    Row {
        id: hints
        anchors.left: parent.left
        anchors.leftMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        spacing: 12
        Repeater {
            model: root.keys.length
            delegate: Row {
                id: hint
                required property int index
                spacing: 4
                QBKeycap {
                    anchors.verticalCenter: parent.verticalCenter
                    label: root.keys[hint.index]
                    size: 10
                    keyHeight: 16
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.labels[hint.index] ?? ""
                    font: QB.systemFont(11)
                    color: QB.text3
                    textFormat: Text.PlainText
                }
            }
        }
    }
}
