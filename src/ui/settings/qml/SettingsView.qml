import QtQuick
import Quillbox.App
import Quillbox.Design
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

                readonly property string key: root.model.selectedTab + "#" + root.model.settings.accentTheme
                onKeyChanged: load()
                Component.onCompleted: load()

                function load() {
                    const file = root.model.selectedTab === "general" ? "GeneralTab.qml"
                               : root.model.selectedTab === "shortcuts" ? "ShortcutsTab.qml"
                               : "TitledTab.qml"
                    setSource(Qt.resolvedUrl(file), {"model": root.model})
                }
            }
        }

        ResetAlert {
            model: root.model
        }

        ThemeSheetHost {
            model: root.model.themes
        }
    }
}
