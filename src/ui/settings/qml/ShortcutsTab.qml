import QtQuick
import QtQuick.Layouts
import Quillbox.Design
import Quillbox.Settings
import Quillbox.SettingsKit

// The Shortcuts page: the four global hotkeys with their recorders, and for
// reference the history window's own keys.
SettingsPage {
    id: root

    required property SettingsViewModel model

    title: "Shortcuts"

    QBGroup {
        title: "Global"
        ShortcutRow {
            title: "Open Quillbox"
            explanation: "Show or hide the history window."
            shortcut: root.model.globalShortcut
        }
        QBGroupDivider { inset: 14 }
        ShortcutRow {
            title: "Paste as plain text"
            explanation: "Strips fonts, colors and links from the current clipboard."
            shortcut: root.model.plainPasteShortcut
        }
    }

    QBGroup {
        title: "Paste stack"
        ShortcutRow {
            title: "Add selection to stack"
            explanation: "Copy text and queue it for pasting in order."
            shortcut: root.model.sequenceCopyShortcut
        }
        QBGroupDivider { inset: 14 }
        ShortcutRow {
            title: "Paste next from stack"
            explanation: "Pastes items one by one, oldest first."
            shortcut: root.model.sequencePasteShortcut
        }
    }

    QBGroup {
        title: "In the history window"
        Item {
            width: parent.width
            implicitHeight: columns.implicitHeight + 24
            RowLayout {
                id: columns
                x: 14
                y: 12
                width: parent.width - 28
                spacing: 28
                Column {
                    Layout.fillWidth: true
                    Layout.alignment: Qt.AlignTop
                    spacing: 9
                    ReferenceHint { keys: ["Enter"]; label: "Paste selected" }
                    ReferenceHint { keys: ["Shift", "Enter"]; label: "Paste as plain text" }
                    ReferenceHint { keys: ["Ctrl", "1–9"]; label: "Paste item 1 to 9" }
                    ReferenceHint { keys: ["Space"]; label: "Quick Look" }
                }
                Column {
                    Layout.fillWidth: true
                    Layout.alignment: Qt.AlignTop
                    spacing: 9
                    ReferenceHint { keys: ["Ctrl", "C"]; label: "Copy without pasting" }
                    ReferenceHint { keys: ["Ctrl", "P"]; label: "Pin or unpin" }
                    ReferenceHint { keys: ["Ctrl", "E"]; label: "Edit text" }
                    ReferenceHint { keys: ["Ctrl", "Backspace"]; label: "Delete" }
                }
            }
        }
    }
}
