import QtQuick
import Quillbox.Design
import Quillbox.Onboarding

// The last step's block: the ways back to the history.
Column {
    id: root

    required property WelcomeViewModel model

    Item { width: 1; height: 32 }
    OnboardingCard {
        width: root.width
        padding: 8
        Column {
            width: parent.width
            ReadyRow {
                width: parent.width
                icon: "keyboard"
                title: "Open your history"
                subtitle: "From any app"
                QBKeys {
                    objectName: "readyKeys"
                    keys: root.model.shortcutKeys
                    spacing: 3
                }
            }
            QBGroupDivider { inset: 52 }
            ReadyRow {
                width: parent.width
                icon: "menubar.rectangle"
                title: "Quick paste from the system tray"
                subtitle: "Click the Quillbox icon"
            }
            QBGroupDivider { inset: 52 }
            ReadyRow {
                width: parent.width
                icon: "gearshape"
                title: "Change anything later"
                subtitle: "Shortcuts, privacy and storage live in Settings"
                QBKeys {
                    objectName: "settingsKeys"
                    keys: ["Ctrl", ","]
                    spacing: 3
                }
            }
        }
    }
}
