import QtQuick
import Quillbox.Design
import Quillbox.Settings
import Quillbox.SettingsKit

// The History page: how long clips are kept and how many at most.
SettingsPage {
    id: root

    required property SettingsViewModel model

    title: "History"

    QBGroup {
        title: "Retention"
        QBRow {
            title: "Keep history for"
            subtitle: "Items older than this are deleted automatically. Pinned items are kept."
            SettingsPopup {
                objectName: "retention"
                width: 140
                height: 28
                options: [[1, "1 day"], [7, "1 week"], [30, "1 month"], [180, "6 months"], [365, "1 year"],
                          [-1, "Forever"]]
                selection: root.model.settings.retentionDays
                onActivated: value => root.model.settings.retentionDays = value
            }
        }
        QBGroupDivider { inset: 14 }
        QBRow {
            title: "Maximum items"
            subtitle: "The oldest items are removed once history is full."
            SettingsPopup {
                objectName: "maxItems"
                width: 140
                height: 28
                options: root.model.maxItemsOptions
                selection: root.model.settings.maxItems
                onActivated: value => root.model.settings.maxItems = value
            }
        }
    }
}
