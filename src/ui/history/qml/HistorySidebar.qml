import QtQuick
import QtQuick.Layouts
import Quillbox.Design
import Quillbox.History

// The sidebar (224 wide). Stand-in until the sidebar is built: the library
// rows, which switch the main area.
Rectangle {
    id: root

    required property ModalWindowViewModel model
    readonly property string current: root.model.history.sidebarCase

    color: QB.side

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 10
        spacing: 2

        QBSidebarItem {
            objectName: "sidebarAll"
            symbol: "tray"
            title: "All history"
            count: root.model.history.allCount
            selected: root.current === "all"
            onClicked: root.model.selectSidebar("all")
        }
        QBSidebarItem {
            objectName: "sidebarPinned"
            symbol: "pin"
            title: "Pinned"
            count: root.model.history.pinnedCount
            selected: root.current === "pinned"
            onClicked: root.model.selectSidebar("pinned")
        }
        QBSidebarItem {
            objectName: "sidebarSnippets"
            symbol: "curlybraces"
            title: "Snippets"
            count: root.model.snippetCount
            selected: root.current === "snippets"
            onClicked: root.model.selectSidebar("snippets")
        }
        QBSidebarItem {
            objectName: "sidebarPasteStack"
            symbol: "square.stack.3d.up"
            title: "Paste stack"
            count: root.model.pasteStack ? root.model.pasteStack.count : 0
            selected: root.current === "pasteStack"
            onClicked: root.model.selectSidebar("pasteStack")
        }
        Item {
            Layout.fillHeight: true
        }
    }
}
