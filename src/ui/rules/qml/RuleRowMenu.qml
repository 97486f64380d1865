import QtQuick
import Quillbox.Design
import Quillbox.Rules

// The commands of one rule, for its more button and its context menu.
QBMenu {
    id: menu

    required property RulesSettingsViewModel pane
    required property string ruleId
    required property bool ruleEnabled
    required property bool first
    required property bool last

    QBMenuItem {
        text: "Edit…"
        onTriggered: menu.pane.edit(menu.ruleId)
    }
    QBMenuItem {
        text: "Duplicate"
        onTriggered: menu.pane.duplicate(menu.ruleId)
    }
    QBMenuItem {
        text: menu.ruleEnabled ? "Pause" : "Turn on"
        onTriggered: menu.pane.toggleEnabled(menu.ruleId)
    }
    QBMenuSeparator {}
    QBMenuItem {
        text: "Move up"
        enabled: !menu.first
        onTriggered: menu.pane.moveUp(menu.ruleId)
    }
    QBMenuItem {
        text: "Move down"
        enabled: !menu.last
        onTriggered: menu.pane.moveDown(menu.ruleId)
    }
    QBMenuSeparator {}
    QBMenuItem {
        objectName: "delete"
        text: "Delete…"
        destructive: true
        onTriggered: menu.pane.askDelete(menu.ruleId)
    }
}
