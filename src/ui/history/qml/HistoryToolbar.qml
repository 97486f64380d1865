import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import QtQuick.Templates as T
import Quillbox.Design
import Quillbox.History

// The toolbar strip's content (52 high, inset 18 leading and 14 trailing):
// the window buttons, the logo, the sidebar toggle, the date filter, the
// multi-selection toggle and the settings button, with the search field
// centred over the bar.
Item {
    id: root

    required property ModalWindowViewModel model
    // Its controls in reading order, for Tab.
    readonly property list<Item> focusStops: [sidebarToggle, dateButton, multiSelectToggle, searchField, settingsButton]
    // The control the keyboard moved to, for the search field's ring.
    property Item keyboardTarget: null

    // Text typed elsewhere in the window goes into the search field.
    function takeTyping(event: var): bool {
        return searchField.takeTyping(event)
    }

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 18
        anchors.rightMargin: 14
        spacing: 12

        Row {
            objectName: "windowButtons"
            spacing: 8
            WindowButton {
                objectName: "closeButton"
                color: QB.tlRed
                help: "Close"
                onClicked: root.model.close()
            }
            WindowButton {
                objectName: "hideButton"
                color: QB.tlYellow
                help: "Hide"
                onClicked: root.model.close()
            }
            // Does nothing: the window has one size.
            WindowButton {
                objectName: "zoomButton"
                Accessible.name: "Zoom"
                color: QB.tlGreen
            }
        }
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
            onClicked: root.model.showSidebar = !root.model.showSidebar
        }
        DateFilterButton {
            id: dateButton
            objectName: "dateButton"
            model: root.model.filterBar
        }
        QBIconButton {
            id: multiSelectToggle
            objectName: "multiSelectToggle"
            symbol: "square.dashed"
            size: 28
            iconSize: 15
            active: root.model.merge.multiSelectMode
            help: "Select multiple items"
            onClicked: root.model.merge.toggleMultiSelect()
        }
        Item {
            Layout.fillWidth: true
        }
        QBIconButton {
            id: settingsButton
            objectName: "settingsButton"
            symbol: "gearshape"
            size: 28
            iconSize: 15
            help: "Settings"
            onClicked: root.model.openSettings()
        }
    }

    HistorySearchField {
        id: searchField
            objectName: "searchField"
        anchors.centerIn: parent
        width: 420
        model: root.model

        QBFocusRing {
            shown: root.keyboardTarget === searchField
            cornerRadius: QB.playful ? height / 2 : 8
        }
    }

    // One of the three round window buttons, with its tooltip.
    component WindowButton: T.AbstractButton {
        id: light

        property color color
        property string help

        implicitWidth: 12
        implicitHeight: 12
        hoverEnabled: true
        focusPolicy: Qt.NoFocus
        Accessible.name: light.help
        QBToolTip {
            shown: light.hovered && light.help !== ""
            text: light.help
        }

        background: Rectangle {
            radius: 6
            color: light.color
            border.width: 1
            border.color: Qt.rgba(0, 0, 0, 0.08)
        }
    }
}
