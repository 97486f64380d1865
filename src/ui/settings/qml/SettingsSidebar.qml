pragma ComponentBehavior: Bound

import QtQuick
import Quillbox.Design
import Quillbox.Settings

// The settings window's sidebar: a search box over one row per tab that
// matches it, the main tabs apart from About at the foot. Search only
// filters the rows; the selected tab stays whatever it matches. The rows are
// one Tab stop (the row last reached, else the selected one), ringed; Up,
// Down, Home and End go between them, and Space or Return opens the row's
// tab. A screen reader reads them as the list "Settings pages".
Rectangle {
    id: root

    required property SettingsViewModel model

    color: QB.side

    // The row the keys were on last; a page opened starts it afresh.
    property string keyTab
    Connections {
        target: root.model
        function onSelectedTabChanged() { root.keyTab = root.model.selectedTab }
    }
    // The rows shown, in order (read again as rows come and go).
    readonly property var shownRows: {
        const rows = []
        const counted = mainRows.count + footerRows.count
        for (const repeater of [mainRows, footerRows]) {
            for (let i = 0; i < repeater.count; ++i) {
                const row = repeater.itemAt(i)
                if (row)
                    rows.push(row)
            }
        }
        return counted >= 0 ? rows : []
    }
    // The row Tab stops at.
    readonly property string stopTab: {
        const tabs = root.shownRows.map(row => row.tab)
        if (tabs.indexOf(root.keyTab) >= 0)
            return root.keyTab
        if (tabs.indexOf(root.model.selectedTab) >= 0)
            return root.model.selectedTab
        return tabs.length > 0 ? tabs[0] : ""
    }
    function focusRow(from: Item, key: int) {
        const rows = root.shownRows
        const at = rows.indexOf(from)
        const to = key === Qt.Key_Home ? 0 : key === Qt.Key_End ? rows.length - 1
                 : Math.max(0, Math.min(rows.length - 1, at + (key === Qt.Key_Down ? 1 : -1)))
        if (to >= 0 && to !== at)
            rows[to].forceActiveFocus(key === Qt.Key_Up || key === Qt.Key_Home ? Qt.BacktabFocusReason : Qt.TabFocusReason)
    }

    Column {
        x: 10
        width: root.width - 20
        spacing: 1

        Item { width: 1; height: 12 }

        QBSearchField {
            id: search
            objectName: "search"
            width: parent.width
            height: 28
            radius: 8
            placeholder: "Search"
            accessibleName: "Search settings"
            text: root.model.searchText
            onTextChanged: root.model.searchText = text
        }
        Item { width: 1; height: 7 }

        Column {
            objectName: "pages"
            width: parent.width
            spacing: 1
            Accessible.role: Accessible.List
            Accessible.name: "Settings pages"

            Repeater {
                id: mainRows
                model: root.model.mainTabs
                SidebarRow {}
            }
            Item {
                objectName: "groupGap"
                width: 1
                height: 10
                visible: root.model.showsGroupGap
            }
            Repeater {
                id: footerRows
                model: root.model.footerTabs
                SidebarRow {}
            }
        }
        Text {
            objectName: "noMatches"
            visible: root.model.noMatches
            leftPadding: 10
            rightPadding: 10
            topPadding: 6
            width: parent.width
            text: "No matching settings"
            font: QB.systemFont(12)
            color: QB.text3
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
        }
    }

    component SidebarRow: QBSidebarItem {
        id: sidebarRow
        required property string tab
        required title
        required symbol
        objectName: "tab_" + tab
        selected: tab === root.model.selectedTab
        focusPolicy: tab === root.stopTab ? Qt.TabFocus : Qt.NoFocus
        onClicked: root.model.selectedTab = tab
        onActiveFocusChanged: {
            if (activeFocus)
                root.keyTab = tab
        }
        // The row above or below takes the focus (none past the ends).
        Keys.onPressed: event => {
            if (event.modifiers !== Qt.NoModifier && event.modifiers !== Qt.KeypadModifier)
                return
            if (![Qt.Key_Up, Qt.Key_Down, Qt.Key_Home, Qt.Key_End].includes(event.key))
                return
            event.accepted = true
            root.focusRow(sidebarRow, event.key)
        }
    }
}
