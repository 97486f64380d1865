pragma ComponentBehavior: Bound

import QtQuick
import Quillbox.Design
import Quillbox.Settings

// The settings window's sidebar: a search box over one row per tab that
// matches it, the main tabs apart from About at the foot. Search only
// filters the rows; the selected tab stays whatever it matches. Tab visits
// the rows (ringed), and so do Up and Down between them; Space or Return
// opens the row's tab.
Rectangle {
    id: root

    required property SettingsViewModel model

    color: QB.side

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

        Repeater {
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
            model: root.model.footerTabs
            SidebarRow {}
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
        focusPolicy: Qt.TabFocus
        onClicked: root.model.selectedTab = tab
        // The row above or below takes the focus (none past the ends).
        Keys.onPressed: event => {
            if (event.modifiers !== Qt.NoModifier || (event.key !== Qt.Key_Up && event.key !== Qt.Key_Down))
                return
            event.accepted = true
            const down = event.key === Qt.Key_Down
            const next = sidebarRow.nextItemInFocusChain(down)
            if (next && next.objectName.startsWith("tab_") && next !== sidebarRow)
                next.forceActiveFocus(down ? Qt.TabFocusReason : Qt.BacktabFocusReason)
        }
    }
}
