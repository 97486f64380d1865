import QtQuick
import Quillbox.Settings
import Quillbox.SettingsKit

// The Rules page: it hosts the rules pane, which fills the host below the
// title. Until the pane is in place the host stays empty.
SettingsPage {
    id: root

    required property SettingsViewModel model

    title: "Rules"

    Item {
        id: paneHost
        objectName: "rulesPaneHost"
        width: parent.width
        implicitHeight: childrenRect.height
    }
}
