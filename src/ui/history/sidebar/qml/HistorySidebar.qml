pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Quillbox.Design
import Quillbox.History

// The sidebar (224 wide): the library rows, the six kinds and the smart
// collections with their counts, and the footer with the recording card.
Rectangle {
    id: root

    required property SidebarViewModel sidebar

    color: QB.side

    ColumnLayout {
        anchors.fill: parent
        anchors.topMargin: 8
        anchors.leftMargin: 10
        anchors.bottomMargin: 12
        anchors.rightMargin: 10
        spacing: 1

        QBSidebarHeader {
            title: "Library"
        }
        Repeater {
            model: root.sidebar.library
            delegate: SidebarRowItem {
                sidebar: root.sidebar
            }
        }
        Item {
            implicitHeight: 10
        }
        QBSidebarHeader {
            title: "Types"
        }
        Repeater {
            model: root.sidebar.kinds
            delegate: SidebarRowItem {
                sidebar: root.sidebar
            }
        }
        Item {
            implicitHeight: 10
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 0
            QBSidebarHeader {
                title: "Smart collections"
            }
            QBIconButton {
                objectName: "newCollection"
                symbol: "plus"
                size: 22
                iconSize: 13
                tint: QB.text2
                help: "New smart collection"
                onClicked: root.sidebar.newCollection()
            }
        }
        ListView {
            objectName: "collections"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            spacing: 1
            boundsBehavior: Flickable.StopAtBounds
            model: root.sidebar.collections
            delegate: SidebarRowItem {
                sidebar: root.sidebar
            }
        }
        Item {
            implicitHeight: 8
        }
        SidebarFooter {
            objectName: "footer"
            Layout.fillWidth: true
            sidebar: root.sidebar
        }
    }
}
