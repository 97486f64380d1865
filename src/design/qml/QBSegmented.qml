pragma ComponentBehavior: Bound

import QtQuick
import Quillbox.Design

// A short list of titled values side by side. `options` holds {value, title}
// objects (or [value, title] pairs) in display order; `selection` is the
// chosen value, which only follows the caller: a click emits activated(value)
// for the caller to store (so bindings to `selection` stay intact). Tab
// reaches it (ringed); Left and Right choose the neighbouring value. A
// screen reader reads `label` (else the title of the row it sits in) and
// each value as a tab, which its Press chooses.
Rectangle {
    id: root

    property var options: []
    property var selection
    property string label
    signal activated(var value)

    function valueAt(i) { const o = options[i]; return Array.isArray(o) ? o[0] : o.value }
    function titleAt(i) { const o = options[i]; return Array.isArray(o) ? o[1] : o.title }
    function step(by: int) {
        let i = -1
        for (let k = 0; k < options.length; ++k)
            if (valueAt(k) === selection)
                i = k
        const next = i < 0 ? 0 : Math.max(0, Math.min(options.length - 1, i + by))
        if (next !== i && options.length > 0)
            activated(valueAt(next))
    }

    activeFocusOnTab: true
    Accessible.role: Accessible.PageTabList
    // The title of the row (or group) it sits in.
    Accessible.name: {
        if (root.label !== "")
            return root.label
        // A sheet's title names the sheet, not the controls in it.
        for (let p = root.parent; p && p.keepsKeys === undefined; p = p.parent)
            if (typeof p.title === "string" && p.title !== "")
                return p.title
        return ""
    }
    Keys.onLeftPressed: step(-1)
    Keys.onRightPressed: step(1)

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
                Accessible.role: Accessible.PageTab
                Accessible.name: title.text
                Accessible.selectable: true
                Accessible.selected: segment.selected
                Accessible.onPressAction: root.activated(root.valueAt(segment.index))
                Text {
                    id: title
                    anchors.centerIn: parent
                    text: root.titleAt(segment.index)
                    font: QB.look.uiFont(12, segment.selected ? Font.DemiBold : Font.Medium)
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

    QBFocusRing {
        shown: root.activeFocus
        radius: root.radius + inset
    }
}
