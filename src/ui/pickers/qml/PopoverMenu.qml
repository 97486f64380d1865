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

    Menu {
        id: menu
        objectName: "popoverMenu"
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
            implicitWidth: 190
            radius: QB.playful ? 10 : 6
            color: QB.raised
            border.color: QB.line2
            border.width: QB.playful ? 1.5 : 1
        }

        PopoverMenuItem {
            objectName: "openItem"
            text: "Open Quillbox"
            onTriggered: control.model.openHistoryWindow()
        }
        PopoverMenuItem {
            objectName: "settingsItem"
            text: "Settings…"
            onTriggered: control.model.openSettings()
        }
        PopoverMenuItem {
            objectName: "updatesItem"
            text: "Check for Updates…"
            onTriggered: control.model.checkForUpdates()
        }
        MenuSeparator {
            padding: 3
            contentItem: QBHairline {}
        }
        PopoverMenuItem {
            objectName: "recordingItem"
            text: control.model.monitoringPaused ? "Resume Recording" : "Pause Recording"
            onTriggered: control.model.toggleRecording()
        }
        MenuSeparator {
            padding: 3
            contentItem: QBHairline {}
        }
        PopoverMenuItem {
            objectName: "quitItem"
            text: "Quit Quillbox"
            onTriggered: control.model.quit()
        }
    }
}
