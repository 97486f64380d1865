import QtQuick
import Quillbox.Rules
import Quillbox.Settings
import Quillbox.SettingsKit

// The Rules page: the rules pane below the title.
SettingsPage {
    id: root

    required property SettingsViewModel model
    required property RulesSettingsViewModel rules

    title: "Rules"

    Item {
        id: paneHost
        objectName: "rulesPaneHost"
        width: parent.width
        implicitHeight: pane.implicitHeight
        height: implicitHeight

        RulesSettingsView {
            id: pane
            width: paneHost.width
            model: root.rules
        }
    }
}
