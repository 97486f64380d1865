pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import Quillbox.Design
import Quillbox.Kit
import Quillbox.Pickers

// The quick-paste panel: every clip, newest first, under a search; the
// arrows or the pointer choose, Enter or a click pastes and closes.
Rectangle {
    id: root

    required property ViewHost host
    required property QuickPasteViewModel model
    readonly property bool onScreen: Window.visibility !== Window.Hidden
    readonly property bool windowActive: Window.active

    implicitWidth: 300
    implicitHeight: 600
    radius: QB.playful ? 20 : 14
    color: QB.win
    border.color: QB.line2
    border.width: QB.playful ? 2 : 1

    // A window hidden while it had the focus may still count as active when
    // it shows again: it is then given the keys at once.
    onOnScreenChanged: {
        model.setShown(onScreen)
        if (onScreen && windowActive)
            model.becameKey()
    }
    onWindowActiveChanged: {
        if (windowActive)
            model.becameKey()
    }
    Component.onCompleted: {
        model.setShown(onScreen)
        search.input.forceActiveFocus()
    }

    PickerKeyMonitor {
        item: root
        handler: root.model
    }
    // Text typed while the close button has the focus goes into the search.
    Keys.onPressed: event => event.accepted = search.takeTyping(event)
    Connections {
        target: root.model
        // Shown again: the last search is kept, selected, so that what is
        // typed replaces it.
        function onFocusSearchRequested() {
            search.input.forceActiveFocus()
            search.input.selectAll()
        }
        function onSelectedIndexChanged() {
            if (root.model.selectedIndex >= 0 && root.model.selectedIndex < list.count)
                list.positionViewAtIndex(root.model.selectedIndex, ListView.Contain)
        }
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 8
        spacing: 8

        // Header.
        RowLayout {
            Layout.fillWidth: true
            Layout.topMargin: 4
            Layout.bottomMargin: 4
            Layout.leftMargin: 10
            Layout.rightMargin: 4
            spacing: 8

            TemplateImage {
                implicitWidth: 14
                implicitHeight: 14
                source: ":/quillbox/images/MenuBarIcon.svg"
                color: QB.accent
            }
            Text {
                text: "Quillbox"
                font: QB.look.uiFont(13, Font.DemiBold)
                color: QB.text
            }
            Item {
                Layout.fillWidth: true
            }
            Text {
                objectName: "count"
                text: root.model.countText
                font: QB.systemFont(11)
                color: QB.text3
            }
            QBIconButton {
                objectName: "closeButton"
                symbol: "xmark"
                size: 28
                iconSize: 14
                tint: QB.text3
                help: "Close"
                focusPolicy: Qt.TabFocus
                Keys.onReturnPressed: clicked()
                Keys.onEnterPressed: clicked()
                onClicked: root.model.close()
            }
        }

        QBSearchField {
            id: search
            objectName: "search"
            Layout.fillWidth: true
            Layout.preferredHeight: 30
            text: root.model.searchText
            placeholder: "Search…"
            accessibleName: "Search history"
            fill: QB.raised
            idleBorderWidth: QB.playful ? 1.5 : 1
            focusedBorder: QB.accent
            focusedBorderWidth: 2
            glassSize: 12
            spacing: 6
            sideMargin: 10
            discClear: true
            onEdited: root.model.searchText = search.text
            onCleared: root.model.clearSearch()
        }

        // Body: the list, or what stands in for it.
        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            ColumnLayout {
                objectName: "emptyState"
                anchors.fill: parent
                visible: list.count === 0
                spacing: 8

                Item {
                    Layout.fillHeight: true
                }
                QBSymbol {
                    Layout.alignment: Qt.AlignHCenter
                    symbol: root.model.emptySymbol
                    size: 22
                    color: QB.text3
                }
                Text {
                    objectName: "emptyText"
                    Layout.alignment: Qt.AlignHCenter
                    text: root.model.emptyText
                    font: QB.systemFont(13)
                    color: QB.text2
                }
                Item {
                    Layout.fillHeight: true
                }
            }

            ListView {
                id: list
                objectName: "list"
                anchors.fill: parent
                visible: count > 0
                clip: true
                spacing: 2
                topMargin: 6
                boundsBehavior: Flickable.StopAtBounds
                reuseItems: true
                model: root.model.rows
                delegate: HUDItemRow {
                    id: hudRow
                    width: ListView.view.width
                    onPointerMoved: position => root.model.pointerMoved(index, position)
                    onClicked: root.model.pasteRow(index)
                    // Kept for reuse, a row still has the clip it showed last:
                    // hidden, so that a screen reader does not read it.
                    ListView.onPooled: hudRow.visible = false
                    ListView.onReused: hudRow.visible = true
                }
            }
        }

        // Footer: the keys.
        Item {
            Layout.fillWidth: true
            implicitHeight: footer.implicitHeight + 12

            QBHairline {
                anchors.top: parent.top
                width: parent.width
            }
            RowLayout {
                id: footer
                anchors.fill: parent
                anchors.topMargin: 10
                anchors.bottomMargin: 2
                anchors.leftMargin: 6
                anchors.rightMargin: 6
                spacing: 4

                QBKeycap {
                    label: "↑"
                }
                QBKeycap {
                    label: "↓"
                }
                Text {
                    text: "Move"
                    font: QB.systemFont(11)
                    color: QB.text3
                }
                Item {
                    Layout.fillWidth: true
                }
                QBKeycap {
                    label: "Enter"
                }
                Text {
                    text: "Paste"
                    font: QB.systemFont(11)
                    color: QB.text3
                }
                Item {
                    implicitWidth: 6
                    implicitHeight: 1
                }
                QBKeycap {
                    label: "Esc"
                }
                Text {
                    text: "Close"
                    font: QB.systemFont(11)
                    color: QB.text3
                }
            }
        }
    }
}
