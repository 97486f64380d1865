pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import Quillbox.Design

// A compact pop-up menu over labelled values. `options` holds {value, label}
// objects (or [value, label] pairs) in menu order, an object with
// `enabled: false` shown but not choosable; `selection` only follows
// the caller: choosing an item emits activated(value) for the caller to
// store. The closed control shows the label of the first option equal to the
// selection (none: empty), the open menu a checkmark on every such option.
// Its width is the caller's (140 in the settings pages) or the width offered.
QBMenuField {
    id: root

    property var options: []
    property var selection
    signal activated(var value)

    function valueAt(i: int): var { const o = options[i]; return Array.isArray(o) ? o[0] : o.value }
    function labelAt(i: int): string { const o = options[i]; return String(Array.isArray(o) ? o[1] : o.label) }
    function enabledAt(i: int): bool { const o = options[i]; return Array.isArray(o) || o.enabled !== false }
    function indexOfSelection(): int {
        for (let i = 0; i < options.length; ++i)
            if (valueAt(i) === selection)
                return i
        return -1
    }
    readonly property string currentLabel: {
        const i = indexOfSelection()
        return i >= 0 ? labelAt(i) : ""
    }

    implicitWidth: 140
    implicitHeight: 28
    title: currentLabel

    Instantiator {
        model: root.options.length
        delegate: MenuItem {
            id: item
            required property int index
            readonly property bool chosen: root.valueAt(index) === root.selection
            objectName: "option" + index
            text: root.labelAt(index)
            enabled: root.enabledAt(index)
            font: QB.systemFont(13)
            onTriggered: root.activated(root.valueAt(index))
            contentItem: Row {
                spacing: 6
                QBSymbol {
                    objectName: "checkmark"
                    anchors.verticalCenter: parent.verticalCenter
                    width: 12
                    height: 12
                    symbol: "checkmark"
                    size: 11
                    color: QB.text
                    opacity: item.chosen ? 1 : 0
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: item.text
                    font: item.font
                    color: item.enabled ? QB.text : QB.text3
                    textFormat: Text.PlainText
                }
            }
            background: Rectangle {
                radius: QB.playful ? 6 : 4
                color: item.highlighted ? QB.accentSoft : "transparent"
            }
        }
        onObjectAdded: (index, object) => root.menu.insertItem(index, object as MenuItem)
        onObjectRemoved: (index, object) => root.menu.removeItem(object as MenuItem)
    }
}
