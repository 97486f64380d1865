import QtQuick
import Quillbox.Design
import Quillbox.Kit
import Quillbox.Rules
import Quillbox.Settings
import Quillbox.Themes

// The settings window, 820 x 740: the sidebar of tabs with its search, a
// hairline, and the page of the selected tab. The window builds everything
// anew when the theme changes; the page is built anew also when the accent
// does. The state lives in the view model, so nothing is lost. Escape
// empties the search, then closes the window; so does Ctrl+W at once.
FocusScope {
    id: root

    required property ViewHost host
    required property SettingsViewModel model
    required property StorageViewModel storage
    required property StatisticsViewModel statistics
    // The Rules page's pane.
    required property RulesSettingsViewModel rules

    implicitWidth: 820
    implicitHeight: 740
    focus: true

    Keys.onEscapePressed: {
        if (root.model.searchText !== "")
            root.model.searchText = ""
        else
            root.host.close()
    }
    Shortcut {
        sequence: "Ctrl+W"
        onActivated: root.host.close()
    }

    // A command that rebuilds what had the focus (the page after a reset of
    // the accent, a list after a change) leaves it nowhere: it goes to the
    // control of the same name in what was built, ringed.
    property string lastFocusName
    property Item lastFocusItem: null
    function namedWithin(item: Item): string {
        for (let at = item; at && at !== root; at = at.parent) {
            if (at.objectName !== "")
                return at.objectName
        }
        return ""
    }
    function findNamed(item: Item, name: string): Item {
        if (!item || !item.visible)
            return null
        if (item.objectName === name && item.enabled && item.activeFocusOnTab)
            return item
        for (let i = 0; i < item.children.length; ++i) {
            const found = root.findNamed(item.children[i], name)
            if (found)
                return found
        }
        return null
    }
    function focusIsLost(): bool {
        const item = root.Window.activeFocusItem
        return !item || item === root || item === root.Window.contentItem
    }
    function restoreFocus() {
        if (!root.focusIsLost() || !root.Window.window || !root.Window.window.visible)
            return
        // The control itself while it is still there, else its namesake.
        const kept = root.lastFocusItem
        const found = kept && kept.visible && kept.enabled ? kept
                    : root.lastFocusName !== "" ? root.findNamed(root, root.lastFocusName) : null
        if (found)
            found.forceActiveFocus(Qt.TabFocusReason)
    }
    Connections {
        target: root.Window.window
        function onActiveFocusItemChanged() {
            const item = root.Window.activeFocusItem
            let within = false
            for (let at = item; at; at = at.parent) {
                if (at === root)
                    within = true
            }
            if (within && item !== root) {
                root.lastFocusItem = item
                root.lastFocusName = root.namedWithin(item)
                let inPage = false
                for (let at = item; at; at = at.parent) {
                    if (at === page)
                        inPage = true
                }
                root.lastFocusInPage = inPage
            }
            else if (root.focusIsLost())
                restoreLater.restart()
        }
    }
    // Once what is being built is there.
    Timer {
        id: restoreLater
        interval: 0
        onTriggered: root.restoreFocus()
    }
    // A page built anew while it had the keys (or an alert it opened has
    // them) gives them to the control of the same name once the alert is
    // gone, wherever the closing alert left them.
    property bool lastFocusInPage: false
    property string focusAfterLoad
    Timer {
        id: pageFocusLater
        interval: 0
        onTriggered: {
            const found = root.findNamed(page, root.focusAfterLoad)
            root.focusAfterLoad = ""
            if (found && root.Window.window && root.Window.window.visible)
                found.forceActiveFocus(Qt.TabFocusReason)
        }
    }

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
                    const rebuilt = source === Qt.resolvedUrl(file)
                    setSource(Qt.resolvedUrl(file), properties)
                    if (rebuilt && root.lastFocusInPage && root.lastFocusName !== "") {
                        root.focusAfterLoad = root.lastFocusName
                        pageFocusLater.restart()
                    }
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
