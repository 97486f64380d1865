pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import Quillbox.Design
import Quillbox.Rules

// The "When" section: the All/Any switch, one row per condition and the
// button that opens the condition menu.
ColumnLayout {
    id: section

    required property RuleEditorViewModel editor
    // The button the condition menu opens at.
    readonly property Item addButton: addButton
    // Reports a place to choose an installed application from.
    signal chooseApplication(int row)

    spacing: 8

    RowLayout {
        spacing: 8
        Text {
            text: "When"
            textFormat: Text.PlainText
            font: QB.look.uiFont(13, Font.Bold)
            color: QB.text
        }
        RuleAllAnySwitch {
            objectName: "allAny"
            label: "Conditions that must match"
            matchAll: section.editor.matchAll
            onPicked: value => section.editor.matchAll = value
        }
        Text {
            text: "of these conditions match"
            textFormat: Text.PlainText
            font: QB.systemFont(12)
            color: QB.text2
        }
    }

    Rectangle {
        objectName: "noConditions"
        visible: section.editor.conditions.count === 0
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
            text: "No conditions: the rule runs on every new copy."
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: QB.systemFont(12)
            color: QB.text3
        }
    }

    Rectangle {
        visible: section.editor.conditions.count > 0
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
                model: section.editor.conditions
                delegate: RuleConditionRow {
                    width: rows.width
                    editor: section.editor
                    onChooseApplication: row => section.chooseApplication(row)
                }
            }
        }
    }

    RuleAddButton {
        id: addButton
        objectName: "addCondition"
        text: "Add condition"
        open: section.editor.openMenu === RuleEditorViewModel.Condition
        onClicked: section.editor.toggleMenu(RuleEditorViewModel.Condition)
    }
}
