pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillbox.Design
import Quillbox.Kit
import Quillbox.Pickers

// The tray popover: product name, search and menu; the newest clips (or the
// search's results) with their shortcuts; the recording switch and key hints.
// It is exactly as high as what it lists needs.
Rectangle {
    id: root

    required property ViewHost host
    required property MenuBarPopoverViewModel model
    readonly property bool onScreen: Window.visibility !== Window.Hidden

    implicitWidth: 380
    implicitHeight: model.preferredHeight
    color: QB.win

    function appear() {
        if (onScreen) {
            model.appeared()
        } else {
            model.disappeared()
            menuButton.menu.close()  // the next opening starts without it
        }
    }
    onOnScreenChanged: appear()
    Component.onCompleted: appear()

    // The open gear menu takes the keys (Escape closes it, not the popover).
    PickerKeyMonitor {
        item: root
        handler: root.model
        enabled: !menuButton.menu.visible
    }
    // Text typed while a button has the focus goes into the search.
    Keys.onPressed: event => event.accepted = search.takeTyping(event)
    Connections {
        target: root.model
        function onFocusSearchRequested() {
            search.input.forceActiveFocus()
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        // Header: the name, then the search with the menu.
        ColumnLayout {
            Layout.fillWidth: true
            Layout.topMargin: 12
            Layout.leftMargin: 12
            Layout.rightMargin: 12
            Layout.bottomMargin: 10
            spacing: 10

            RowLayout {
                Layout.preferredHeight: 23
                spacing: 8

                QuillboxLogoView {
                    size: 22
                    cornerRadius: 6
                }
                Text {
                    text: "Quillbox"
                    font: QB.look.uiFont(14, Font.DemiBold)
                    color: QB.text
                }
            }
            Item {
                Layout.fillWidth: true
                Layout.preferredHeight: 30

                QBSearchField {
                    id: search
                    objectName: "search"
                    anchors.fill: parent
                    text: root.model.searchText
                    placeholder: "Search recent clips"
                    accessibleName: "Search history"
                    shortcut: "Ctrl+F"
                    idleBorder: QB.playful ? QB.line2 : "transparent"
                    idleBorderWidth: QB.playful ? 1.5 : 1
                    focusedBorder: QB.accentLine
                    sideMargin: 10
                    trailingSpace: menuButton.width + 8
                    onEdited: root.model.searchText = search.text
                    onSubmitted: root.model.submitSearch()
                    onCleared: root.model.clearSearch()
                }
                PopoverMenu {
                    id: menuButton
                    objectName: "menuButton"
                    anchors.right: parent.right
                    anchors.rightMargin: 10
                    anchors.verticalCenter: parent.verticalCenter
                    model: root.model
                }
                // The keys go back where they were once the menu is gone.
                QBFocusReturn {
                    popup: menuButton.menu
                }
            }
        }

        QBHairline {}

        // The clips.
        ColumnLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.leftMargin: 6
            Layout.rightMargin: 6
            Layout.bottomMargin: 6
            spacing: 0

            RowLayout {
                objectName: "sectionHeader"
                visible: root.model.showsSectionHeader
                Layout.fillWidth: true
                Layout.preferredHeight: 28
                Layout.leftMargin: 10
                Layout.rightMargin: 10
                spacing: 0

                Text {
                    Layout.topMargin: 6
                    text: root.model.sectionTitle
                    font: QB.look.uiFont(11, Font.DemiBold)
                    color: QB.text3
                }
                Item {
                    Layout.fillWidth: true
                }
                Text {
                    objectName: "sectionCount"
                    Layout.topMargin: 6
                    text: root.model.sectionCount
                    font: QB.systemFont(11)
                    color: QB.text3
                }
            }
            Text {
                objectName: "emptyText"
                visible: root.model.rows.count === 0
                Layout.fillWidth: true
                Layout.preferredHeight: 64
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                text: root.model.emptyText
                font: QB.systemFont(12)
                color: QB.text3
            }
            // The rows come and go with the search: they sit in a Column, which
            // lets go of a removed row at once. Directly in this nested layout,
            // a removed row stays in the layout's item list until its next
            // polish, and a resize of the window before that (the popover
            // follows its height) reads the row after it was deleted.
            Column {
                id: rowList
                objectName: "rows"
                Layout.fillWidth: true

                Repeater {
                    model: root.model.rows
                    delegate: PopoverRow {
                        width: rowList.width
                        height: 48
                        onPointerMoved: position => root.model.pointerMoved(index, position)
                        onClicked: root.model.pasteRow(index)
                    }
                }
            }
            Item {
                Layout.fillHeight: true
            }
        }

        QBHairline {}

        // Footer: the recording switch and the keys.
        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: 40
            color: Qt.rgba(QB.side.r, QB.side.g, QB.side.b, 0.6)

            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 12
                anchors.rightMargin: 12
                spacing: 8

                Item {
                    id: recording
                    objectName: "recordingSwitch"
                    implicitWidth: recordingRow.implicitWidth
                    implicitHeight: recordingRow.implicitHeight
                    QBToolTip {
                        shown: recordingArea.containsMouse
                        text: root.model.monitoringPaused ? "Resume recording" : "Pause recording"
                    }
                    Accessible.role: Accessible.Button
                    Accessible.name: root.model.monitoringPaused ? "Resume recording" : "Pause recording"
                    activeFocusOnTab: true
                    Keys.onSpacePressed: root.model.toggleRecording()
                    Accessible.onPressAction: root.model.toggleRecording()
                    Keys.onReturnPressed: root.model.toggleRecording()
                    Keys.onEnterPressed: root.model.toggleRecording()

                    QBFocusRing {
                        shown: recording.activeFocus
                        inset: 4
                        cornerRadius: 4
                    }

                    Row {
                        id: recordingRow
                        spacing: 6

                        Rectangle {
                            anchors.verticalCenter: parent.verticalCenter
                            width: 7
                            height: 7
                            radius: 3.5
                            color: root.model.monitoringPaused ? QB.text3 : QB.green
                        }
                        Text {
                            objectName: "recordingText"
                            text: root.model.monitoringPaused ? "Paused" : "Recording"
                            font: QB.systemFont(11, Font.Medium)
                            color: QB.text2
                        }
                    }
                    MouseArea {
                        id: recordingArea
                        anchors.fill: parent
                        hoverEnabled: true
                        cursorShape: Qt.PointingHandCursor
                        onClicked: root.model.toggleRecording()
                    }
                }
                Item {
                    Layout.fillWidth: true
                }
                QBKeyHint {
                    keys: ["↑", "↓"]
                    label: "Move"
                    spacing: 4
                }
                QBKeyHint {
                    keys: ["Enter"]
                    label: "Paste"
                    spacing: 4
                }
                QBKeyHint {
                    keys: ["Shift", "Enter"]
                    label: "Plain"
                    spacing: 4
                }
            }
        }
    }
}
