pragma ComponentBehavior: Bound

import QtQuick
import Quillbox.Design

// A short list of titled values side by side. `options` holds {value, title}
// objects (or [value, title] pairs) in display order; `selection` is the
// chosen value, which only follows the caller: a click emits activated(value)
// for the caller to store (so bindings to `selection` stay intact).
Rectangle {
    id: root

    property var options: []
    property var selection
    signal activated(var value)

    function valueAt(i) { const o = options[i]; return Array.isArray(o) ? o[0] : o.value }
    function titleAt(i) { const o = options[i]; return Array.isArray(o) ? o[1] : o.title }

    implicitWidth: row.implicitWidth + 4
    implicitHeight: 26
    radius: QB.playful ? 13 : 7
    color: QB.playful ? QB.content : QB.field

    Row {
        id: row
        x: 2
        y: 2
        spacing: 2
        Repeater {
            model: root.options.length
            Rectangle {
                id: segment
                required property int index
                readonly property bool selected: root.valueAt(index) === root.selection
                objectName: "segment" + index
                implicitWidth: title.implicitWidth + 24
                implicitHeight: 22
                radius: QB.playful ? 11 : 5
                color: selected ? QB.raised : "transparent"
                border.color: QB.line
                border.width: selected ? (QB.playful ? 1.5 : 1) : 0
                Text {
                    id: title
                    anchors.centerIn: parent
                    text: root.titleAt(segment.index)
                    font: QB.uiFont(12, segment.selected ? Font.DemiBold : Font.Medium)
                    color: segment.selected ? QB.text : QB.text2
                    textFormat: Text.PlainText
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: root.activated(root.valueAt(segment.index))
                }
            }
        }
    }
}
