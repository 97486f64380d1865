pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import Quillbox.Design
import Quillbox.Rules

// The "Then" section: the actions in run order, one row each, and the
// button that opens the action menu. While an action is dragged, a marker
// shows the gap where it would land.
ColumnLayout {
    id: section

    required property RuleEditorViewModel editor
    // The button the action menu opens at.
    readonly property Item addButton: addButton
    // The list of rows (drop targets of a drag).
    readonly property Item list: rows

    // Puts the keys in the value the action of row `index` asks for (its
    // tag field); false when it asks for none to be typed.
    function focusValue(index: int): bool {
        const row = repeater.itemAt(index) as RuleActionRow
        return row !== null && row.focusValue()
    }

    spacing: 8

    RowLayout {
        spacing: 8
        Text {
            text: "Then"
            textFormat: Text.PlainText
            font: QB.look.uiFont(13, Font.Bold)
            color: QB.text
        }
        Text {
            text: "do all of these, in order"
            textFormat: Text.PlainText
            font: QB.systemFont(12)
            color: QB.text2
        }
    }

    Rectangle {
        objectName: "noActions"
        visible: section.editor.actions.count === 0
        Layout.fillWidth: true
        implicitHeight: Math.max(44, empty.implicitHeight + 16)
        radius: QB.playful ? 16 : 10
        color: QB.raised
        border.color: QB.line
        border.width: 1

        Text {
            id: empty
            anchors.fill: parent
            anchors.leftMargin: 12
            anchors.rightMargin: 12
            verticalAlignment: Text.AlignVCenter
            text: "No actions yet. Add one to tag, expire, mask or transform matching copies."
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: QB.systemFont(12)
            color: QB.text3
        }
    }

    Rectangle {
        visible: section.editor.actions.count > 0
        Layout.fillWidth: true
        implicitHeight: rows.implicitHeight
        radius: QB.playful ? 16 : 10
        color: QB.raised
        border.color: QB.line
        border.width: 1

        Column {
            id: rows
            width: parent.width

            Repeater {
                id: repeater
                model: section.editor.actions
                delegate: RuleActionRow {
                    width: rows.width
                    editor: section.editor
                    rows: repeater
                }
            }
        }

        // The drop marker at the gap a drop would move the action to, on
        // the rule between the rows as they are laid out.
        RuleDropMarker {
            readonly property int gap: section.editor.actionDrag.effectiveDrop
            visible: gap >= 0
            width: parent.width - 16
            centerY: {
                if (gap < 0)
                    return 0
                if (gap >= repeater.count)
                    return rows.height
                const item = repeater.itemAt(gap)
                return item ? item.y + (gap > 0 ? 0.5 : 0) : 0
            }
        }
    }

    QBSmallButton {
        id: addButton
        objectName: "addAction"
        text: "Add action"
        symbol: "plus"
        onClicked: section.editor.toggleMenu(RuleEditorViewModel.Action)
    }
}
