import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Quillbox.Design
import Quillbox.History

// The sort menu: its label names the order in force; the entries set it.
T.AbstractButton {
    id: control

    required property ModalWindowViewModel model
    readonly property alias menu: menu

    implicitWidth: contentItem.implicitWidth
    implicitHeight: 28
    focusPolicy: Qt.NoFocus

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

    // One entry: sets the order it names (also when it is in force already).
    component SortMenuEntry: MenuItem {
        id: entry
        property ModalWindowViewModel viewModel
        objectName: "sortEntry " + text
        implicitHeight: 26
        contentItem: Text {
            leftPadding: 6
            text: entry.text
            font: QB.systemFont(13)
            color: QB.text
            verticalAlignment: Text.AlignVCenter
        }
        background: Rectangle {
            radius: QB.playful ? 7 : 4
            color: entry.highlighted ? QB.accentSoft : "transparent"
        }
        onTriggered: entry.viewModel.chooseSort(entry.text)
    }

    Menu {
        id: menu
        objectName: "sortMenuPopup"
        padding: 4
        font: QB.systemFont(13)
        palette.window: QB.raised
        palette.base: QB.raised
        palette.windowText: QB.text
        palette.text: QB.text
        palette.light: QB.accentSoft
        palette.midlight: QB.accentSoft
        palette.highlight: QB.accentSoft
        palette.highlightedText: QB.text
        palette.mid: QB.line
        palette.dark: QB.line2
        background: Rectangle {
            implicitWidth: 170
            radius: QB.playful ? 10 : 6
            color: QB.raised
            border.color: QB.line2
            border.width: QB.playful ? 1.5 : 1
        }

        SortMenuEntry { text: "Newest first"; viewModel: control.model }
        SortMenuEntry { text: "Oldest first"; viewModel: control.model }
        MenuSeparator { contentItem: Rectangle { implicitHeight: 1; color: QB.line } }
        SortMenuEntry { text: "Most copied"; viewModel: control.model }
        SortMenuEntry { text: "Largest first"; viewModel: control.model }
        MenuSeparator { contentItem: Rectangle { implicitHeight: 1; color: QB.line } }
        SortMenuEntry { text: "Group by type"; viewModel: control.model }
        SortMenuEntry { text: "Group by app"; viewModel: control.model }
    }
}
