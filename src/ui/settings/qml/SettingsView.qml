import QtQuick
import Quillbox.Design
import Quillbox.Kit
import Quillbox.Rules
import Quillbox.Settings
import Quillbox.Themes

// The settings window, 820 x 740: the sidebar of tabs with its search, a
// hairline, and the page of the selected tab. The window builds everything
// anew when the theme changes; the page is built anew also when the accent
// does. The state lives in the view model, so nothing is lost.
Item {
    id: root

    required property ViewHost host
    required property SettingsViewModel model
    required property StorageViewModel storage
    required property StatisticsViewModel statistics
    // The Rules page's pane.
    required property RulesSettingsViewModel rules

    implicitWidth: 820
    implicitHeight: 740

    Rectangle {
        anchors.fill: parent
        color: QB.win

        Row {
            anchors.fill: parent

            SettingsSidebar {
                objectName: "sidebar"
                width: 212
                height: parent.height
                model: root.model
            }
            QBHairline {
                vertical: true
                height: parent.height
            }
            Loader {
                id: page
                objectName: "page"
                width: parent.width - 213
                height: parent.height

                readonly property string key: root.model.selectedPage + "#" + root.model.settings.accentTheme
                onKeyChanged: load()
                Component.onCompleted: load()

                function load() {
                    const properties = {"model": root.model}
                    let file = "GeneralTab.qml"
                    switch (root.model.selectedPage) {
                    case SettingsViewModel.ShortcutsPage:
                        file = "ShortcutsTab.qml"
                        break
                    case SettingsViewModel.HistoryPage:
                        file = "HistoryTab.qml"
                        break
                    case SettingsViewModel.PrivacyPage:
                        file = "PrivacyTab.qml"
                        break
                    case SettingsViewModel.RulesPage:
                        file = "RulesTab.qml"
                        properties.rules = root.rules
                        break
                    case SettingsViewModel.StoragePage:
                        file = "StorageTab.qml"
                        properties.storage = root.storage
                        break
                    case SettingsViewModel.StatsPage:
                        file = "StatisticsTab.qml"
                        properties.statistics = root.statistics
                        break
                    case SettingsViewModel.AboutPage:
                        file = "AboutTab.qml"
                        break
                    }
                    setSource(Qt.resolvedUrl(file), properties)
                }
            }
        }

        // The confirmation before every setting goes back to its default.
        QBAlert {
            objectName: "resetAlert"
            visible: root.model.showResetAlert
            title: "Reset to Defaults?"
            message: "Restores shortcuts, theme, privacy and retention options. History is kept."
            confirmText: "Reset"
            destructive: true
            onCancelled: root.model.showResetAlert = false
            onAccepted: root.model.confirmReset()
        }

        ThemeSheetHost {
            model: root.model.themes
        }
    }
}
