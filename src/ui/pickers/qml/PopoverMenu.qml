import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T
import Quillbox.Design
import Quillbox.Pickers

// The gear button of the tray popover and its menu: the history window,
// settings, the update check, pausing recording and quitting.
T.AbstractButton {
    id: control

    required property MenuBarPopoverViewModel model
    readonly property alias menu: menu

    implicitWidth: 28
    implicitHeight: 28
    hoverEnabled: true
    // Reached by Tab (a click leaves the focus in the search); Space or
    // Return opens the menu.
    focusPolicy: Qt.TabFocus
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()
    QBToolTip {
        shown: control.hovered && !menu.visible
        text: "Settings"
    }
    Accessible.name: "Settings"
    // A screen reader's Press clicks it, as Space does.
    Accessible.onPressAction: if (control.enabled) control.clicked()

    background: Rectangle {
        radius: QB.playful ? 10 : 6
        color: QB.field
    }
    contentItem: QBSymbol {
        symbol: "gearshape"
        size: 15
        color: QB.text2
    }
    QBFocusRing {
        shown: control.visualFocus
    }

    onClicked: menu.popup(control, 0, control.height + 4)

    QBMenu {
        id: menu
        objectName: "popoverMenu"

        QBMenuItem {
            objectName: "openItem"
            text: "Open Quillbox"
            onTriggered: control.model.openHistoryWindow()
        }
        QBMenuItem {
            objectName: "settingsItem"
            text: "Settings…"
            onTriggered: control.model.openSettings()
        }
        QBMenuItem {
            objectName: "updatesItem"
            text: "Check for Updates…"
            onTriggered: control.model.checkForUpdates()
        }
        QBMenuSeparator {}
        QBMenuItem {
            objectName: "recordingItem"
            text: control.model.monitoringPaused ? "Resume Recording" : "Pause Recording"
            onTriggered: control.model.toggleRecording()
        }
        QBMenuSeparator {}
        QBMenuItem {
            objectName: "quitItem"
            text: "Quit Quillbox"
            onTriggered: control.model.quit()
        }
    }
}
