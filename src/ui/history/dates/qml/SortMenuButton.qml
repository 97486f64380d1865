import QtQuick
import QtQuick.Templates as T
import Quillbox.Design
import Quillbox.History

// The sort menu: its label names the order in force; the entries set it.
T.AbstractButton {
    id: control

    required property HistoryFilterBar model
    readonly property alias menu: menu

    implicitWidth: contentItem.implicitWidth
    implicitHeight: 28
    focusPolicy: Qt.TabFocus
    Accessible.onPressAction: control.clicked()
    Keys.onReturnPressed: control.clicked()
    Keys.onEnterPressed: control.clicked()

    QBFocusRing {
        shown: control.visualFocus
    }
    hoverEnabled: true
    Accessible.name: "Sort: " + control.model.sortLabel

    contentItem: Row {
        spacing: 4
        opacity: control.pressed ? 0.6 : 1

        Text {
            objectName: "sortLabel"
            anchors.verticalCenter: parent.verticalCenter
            text: control.model.sortLabel
            font: QB.systemFont(12)
            color: QB.text2
        }
        QBSymbol {
            anchors.verticalCenter: parent.verticalCenter
            symbol: "chevron.up.chevron.down"
            size: 9
            color: QB.text3
        }
    }

    onClicked: menu.popup(control, 0, control.height + 2)

    // One entry: sets the order it names (also when it is in force already);
    // the order in force is marked, and the menu opens on it.
    component SortMenuEntry: QBMenuItem {
        id: entry
        property HistoryFilterBar viewModel
        property int entry: HistoryStates.NewestFirst
        objectName: "sortEntry " + text
        marked: entry.viewModel !== null && entry.viewModel.sortEntry === entry.entry
        onTriggered: entry.viewModel.chooseSort(entry.entry)
    }

    QBMenu {
        id: menu
        objectName: "sortMenuPopup"

        SortMenuEntry { text: "Newest first"; entry: HistoryStates.NewestFirst; viewModel: control.model }
        SortMenuEntry { text: "Oldest first"; entry: HistoryStates.OldestFirst; viewModel: control.model }
        QBMenuSeparator {}
        SortMenuEntry { text: "Most copied"; entry: HistoryStates.MostCopied; viewModel: control.model }
        SortMenuEntry { text: "Largest first"; entry: HistoryStates.LargestFirst; viewModel: control.model }
        QBMenuSeparator {}
        SortMenuEntry { text: "Group by type"; entry: HistoryStates.GroupByType; viewModel: control.model }
        SortMenuEntry { text: "Group by app"; entry: HistoryStates.GroupByApp; viewModel: control.model }
    }
}
