import QtQuick
import QtQuick.Controls.Basic
import Quillbox.Design
import Quillbox.Rules

// The commands of one rule, for its more button and its context menu.
Menu {
    id: menu

    required property RulesSettingsViewModel pane
    required property string ruleId
    required property bool ruleEnabled
    required property bool first
    required property bool last

    padding: 4
    background: Rectangle {
        implicitWidth: 160
        radius: QB.playful ? 10 : 6
        color: QB.raised
        border.color: QB.line2
        border.width: 1
    }

    RuleChoiceItem {
        text: "Edit…"
        onTriggered: menu.pane.edit(menu.ruleId)
    }
    RuleChoiceItem {
        text: "Duplicate"
        onTriggered: menu.pane.duplicate(menu.ruleId)
    }
    RuleChoiceItem {
        text: menu.ruleEnabled ? "Pause" : "Turn on"
        onTriggered: menu.pane.toggleEnabled(menu.ruleId)
    }
    MenuSeparator {}
    RuleChoiceItem {
        text: "Move up"
        enabled: !menu.first
        onTriggered: menu.pane.moveUp(menu.ruleId)
    }
    RuleChoiceItem {
        text: "Move down"
        enabled: !menu.last
        onTriggered: menu.pane.moveDown(menu.ruleId)
    }
    MenuSeparator {}
    RuleChoiceItem {
        objectName: "delete"
        text: "Delete…"
        destructive: true
        onTriggered: menu.pane.askDelete(menu.ruleId)
    }
}
