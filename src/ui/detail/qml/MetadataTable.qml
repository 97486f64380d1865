pragma ComponentBehavior: Bound
import QtQuick
import Quillbox.Design
import Quillbox.Detail

// The clip's facts, one row of label and selectable value each, with a
// hairline under every row but the last. An expiry counts down each second
// while the table is on screen.
Column {
    id: root

    required property DetailPreviewModel preview

    Timer {
        running: root.preview.expiryCounting && root.visible && root.Window.visibility !== Window.Hidden
        onRunningChanged: if (running) root.preview.refreshTimes()
        repeat: true
        interval: 1000
        onTriggered: root.preview.refreshTimes()
    }

    Repeater {
        model: root.preview.metadata
        delegate: Item {
            id: row
            required property string label
            required property string value
            required property bool last
            width: root.width
            height: 30
            Accessible.role: Accessible.StaticText
            Accessible.name: row.label + ": " + row.value

            Text {
                anchors.verticalCenter: parent.verticalCenter
                width: 132
                text: row.label
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font: QB.systemFont(12)
                color: QB.text2
            }
            TextInput {
                anchors.verticalCenter: parent.verticalCenter
                x: 132
                width: parent.width - 132
                text: row.value
                readOnly: true
                selectByMouse: true
                clip: true
                font: QB.systemFont(12, Font.Medium)
                color: QB.text
                selectedTextColor: QB.onAccent
                selectionColor: QB.accent
            }
            QBHairline {
                anchors.bottom: parent.bottom
                width: parent.width
                visible: !row.last
            }
        }
    }
}
