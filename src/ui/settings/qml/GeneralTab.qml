pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import Quillbox.Design
import Quillbox.Settings
import Quillbox.SettingsKit
import Quillbox.Themes

// The General page: appearance, how Quillbox opens, and start-up and
// feedback. Every control acts at once.
SettingsPage {
    id: root

    required property SettingsViewModel model

    title: "General"

    QBGroup {
        title: "Appearance"
        QBRow {
            title: "Theme"
            QBSegmented {
                objectName: "appearance"
                options: [["system", "System"], ["light", "Light"], ["dark", "Dark"]]
                selection: root.model.appearanceChoice
                onActivated: value => root.model.applyAppearance(value)
            }
        }
        QBGroupDivider { inset: 14 }
        ThemeSettingsRows {
            model: root.model.themes
        }
        QBGroupDivider { inset: 14 }
        QBRow {
            title: "Accent color"
            subtitle: root.model.accentSubtitle
            Row {
                objectName: "accents"
                spacing: 8
                enabled: root.model.accentsEnabled
                opacity: enabled ? 1 : 0.45
                Repeater {
                    model: root.model.accents
                    AccentSwatch {
                        required property string raw
                        onChosen: root.model.chooseAccent(raw)
                    }
                }
            }
        }
    }

    QBGroup {
        title: "Opening Quillbox"
        QBRow {
            title: "Global shortcut"
            subtitle: root.model.globalShortcut.registrationError !== "" ? root.model.globalShortcut.registrationError
                                                                        : "Works from any app."
            subtitleColor: root.model.globalShortcut.registrationError !== "" ? QB.red : QB.text3
            Row {
                spacing: 6
                QBShortcutRecorder {
                    anchors.verticalCenter: parent.verticalCenter
                    keys: root.model.globalShortcut.keyParts
                    recording: root.model.globalShortcut.recording
                    failed: root.model.globalShortcut.registrationError !== ""
                    idleStroke: QB.accentLine
                    label: "Global shortcut"
                    onRecordingRequested: on => root.model.globalShortcut.recording = on
                    onRecorded: (keyCode, modifiers) => root.model.globalShortcut.record(keyCode, modifiers)
                }
                Item {
                    id: changeButton
                    objectName: "changeButton"
                    anchors.verticalCenter: parent.verticalCenter
                    implicitWidth: changeLabel.implicitWidth + 16
                    implicitHeight: 28
                    activeFocusOnTab: true
                    Accessible.role: Accessible.Button
                    Accessible.name: changeLabel.text
                    Keys.onSpacePressed: root.model.globalShortcut.recording = !root.model.globalShortcut.recording
                    Accessible.onPressAction: root.model.globalShortcut.recording = !root.model.globalShortcut.recording
                    Keys.onReturnPressed: root.model.globalShortcut.recording = !root.model.globalShortcut.recording
                    Keys.onEnterPressed: root.model.globalShortcut.recording = !root.model.globalShortcut.recording
                    QBFocusRing {
                        shown: changeButton.activeFocus
                        inset: 0
                    }
                    Text {
                        id: changeLabel
                        anchors.centerIn: parent
                        text: root.model.globalShortcut.recording ? "Cancel" : "Change"
                        font: QB.look.uiFont(13, Font.Medium)
                        color: QB.text
                        textFormat: Text.PlainText
                    }
                    MouseArea {
                        anchors.fill: parent
                        cursorShape: Qt.PointingHandCursor
                        onClicked: root.model.globalShortcut.recording = !root.model.globalShortcut.recording
                    }
                }
            }
        }
        QBGroupDivider { inset: 14 }
        Item {
            width: parent.width
            implicitHeight: cards.implicitHeight + 24
            RowLayout {
                id: cards
                x: 14
                y: 12
                width: parent.width - 28
                spacing: 12
                WindowModeCard {
                    objectName: "fullWindowCard"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    Layout.alignment: Qt.AlignTop
                    compact: false
                    title: "Full window"
                    subtitle: "History, preview and actions side by side."
                    selected: !root.model.settings.useHUDMode
                    onChosen: root.model.chooseWindowMode(false)
                }
                WindowModeCard {
                    objectName: "compactCard"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    Layout.alignment: Qt.AlignTop
                    compact: true
                    title: "Compact panel"
                    subtitle: "Search and paste. Opens at the cursor."
                    selected: root.model.settings.useHUDMode
                    onChosen: root.model.chooseWindowMode(true)
                }
            }
        }
        QBGroupDivider { inset: 14 }
        QBRow {
            title: "Keep window open after pasting"
            subtitle: "Useful when pasting several items in a row."
            SettingsSwitch {
                isOn: root.model.settings.keepWindowOpen
                onToggled: value => root.model.settings.keepWindowOpen = value
            }
        }
    }

    QBGroup {
        title: "Startup and feedback"
        QBRow {
            title: "Launch at login"
            SettingsSwitch {
                objectName: "launchAtLogin"
                isOn: root.model.launchAtLogin
                onToggled: value => root.model.launchAtLogin = value
            }
        }
        QBGroupDivider { inset: 14 }
        QBRow {
            title: "Play a sound on copy"
            SettingsSwitch {
                isOn: root.model.settings.soundNotifications
                onToggled: value => root.model.settings.soundNotifications = value
            }
        }
        QBGroupDivider { inset: 14 }
        QBRow {
            title: "Show a notification when copying from history"
            SettingsSwitch {
                isOn: root.model.settings.showCopyNotification
                onToggled: value => root.model.settings.showCopyNotification = value
            }
        }
    }
}
