import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Quillbox.Design
import Quillbox.History

// One row of the sidebar, of any group; a collection's row leads with its
// colour dot and has the menu "Edit…" / "Delete" (also on the Menu key and
// Shift+F10). Each row is a Tab stop.
Item {
    id: row

    required property SidebarViewModel sidebar
    required property int rowCase
    required property string payload
    required property string title
    required property string symbol
    required property string colorHex
    required property int count
    required property string badge
    required property bool selected

    readonly property bool isCollection: row.rowCase === HistoryStates.CollectionRow
    readonly property alias menu: menu

    // "sidebarAll" … "sidebarPasteStack", "sidebarKind:code", "collection:Work".
    objectName: row.name()
    function name(): string {
        if (row.isCollection)
            return "collection:" + row.title
        if (row.rowCase === HistoryStates.TypeRow)
            return "sidebarKind:" + row.payload
        return ["sidebarAll", "sidebarPinned", "sidebarSnippets", "sidebarPasteStack"][row.rowCase]
    }
    implicitWidth: item.implicitWidth
    implicitHeight: item.implicitHeight
    width: ListView.view ? ListView.view.width : (parent ? parent.width : implicitWidth)
    Layout.fillWidth: true

    QBSidebarItem {
        id: item
        objectName: "item"
        anchors.fill: parent
        title: row.title
        symbol: row.symbol
        // No number while it is being counted (never a false 0).
        count: row.count >= 0 ? row.count : undefined
        badge: row.badge
        selected: row.selected
        dotColor: row.isCollection ? QB.colorFromHex(row.colorHex) : undefined
        focusPolicy: Qt.TabFocus
        onClicked: row.sidebar.select(row.rowCase, row.payload)
        Keys.onPressed: event => {
            if (row.isCollection && (event.key === Qt.Key_Menu
                                     || (event.key === Qt.Key_F10 && event.modifiers === Qt.ShiftModifier))) {
                event.accepted = true
                menu.popup(item, 24, item.height)
            }
        }

        TapHandler {
            enabled: row.isCollection
            acceptedButtons: Qt.RightButton
            onTapped: menu.popup()
        }
    }

    QBFocusReturn {
        popup: menu
    }
    QBMenu {
        id: menu
        objectName: "collectionMenu"
        delegate: QBMenuItem {
            destructive: action !== null && action.objectName === "delete"
        }
        Action {
            objectName: "edit"
            text: "Edit…"
            onTriggered: row.sidebar.editCollection(row.payload)
        }
        Action {
            objectName: "delete"
            text: "Delete"
            onTriggered: row.sidebar.deleteCollection(row.payload)
        }
    }
}
