import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Quillbox.Design
import Quillbox.History

// The toolbar strip's content (52 high, inset 18 leading and 14 trailing):
// the logo, the sidebar toggle, the date filter, the multi-selection toggle,
// the settings button and the window's close button, with the search field
// centred over the bar. Tab reaches them in reading order (the search field
// before the settings button). It reads the date filter and multi-selection
// it is handed and asks the window for everything else.
Item {
    id: root

    required property HistoryFilterBar filterBar
    required property MultiSelection merge
    // The search field's.
    required property string searchQuery
    required property bool searchFocusWanted
    readonly property alias searchField: searchField

    signal sidebarToggleRequested()
    signal settingsRequested()
    signal closeRequested()

    // Text typed elsewhere in the window goes into the search field.
    function takeTyping(event: var): bool {
        return searchField.takeTyping(event)
    }

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 18
        anchors.rightMargin: 14
        spacing: 12

        QuillboxLogoView {
            size: 24
            cornerRadius: 6
        }
        QBIconButton {
            id: sidebarToggle
            objectName: "sidebarToggle"
            symbol: "sidebar.left"
            size: 28
            iconSize: 15
            help: "Toggle sidebar"
            onClicked: root.sidebarToggleRequested()
        }
        DateFilterButton {
            id: dateButton
            objectName: "dateButton"
            model: root.filterBar
        }
        QBIconButton {
            id: multiSelectToggle
            objectName: "multiSelectToggle"
            symbol: "square.dashed"
            size: 28
            iconSize: 15
            active: root.merge.multiSelectMode
            help: "Select multiple items"
            onClicked: root.merge.toggleMultiSelect()
        }
        Item {
            Layout.fillWidth: true
        }
    }

    HistorySearchField {
        id: searchField
        objectName: "searchField"
        anchors.centerIn: parent
        width: 420
        query: root.searchQuery
        focusWanted: root.searchFocusWanted

        QBFocusRing {
            shown: searchField.ringed
            cornerRadius: QB.playful ? height / 2 : 8
        }
    }

    Row {
        anchors.right: parent.right
        anchors.rightMargin: 14
        anchors.verticalCenter: parent.verticalCenter
        spacing: 4
        QBIconButton {
            id: settingsButton
            objectName: "settingsButton"
            symbol: "gearshape"
            size: 28
            iconSize: 15
            help: "Settings"
            onClicked: root.settingsRequested()
        }
        QBIconButton {
            objectName: "closeButton"
            symbol: "xmark"
            size: 28
            iconSize: 13
            help: "Close"
            onClicked: root.closeRequested()
        }
    }
}
