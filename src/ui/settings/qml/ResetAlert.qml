import QtQuick
import Quillbox.Settings

// The confirmation before every setting goes back to its default, shown
// while `model.showResetAlert` is on.
SettingsAlert {
    id: root

    required property SettingsViewModel model

    objectName: "resetAlert"
    open: model.showResetAlert
    title: "Reset to Defaults?"
    message: "Restores shortcuts, theme, privacy and retention options. History is kept."
    confirmText: "Reset"
    destructive: true
    onCancelled: root.model.showResetAlert = false
    onConfirmed: root.model.confirmReset()
}
