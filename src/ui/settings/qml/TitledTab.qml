import QtQuick
import Quillbox.Settings
import Quillbox.SettingsKit

// The page of a tab that has no content yet: its title alone.
SettingsPage {
    required property SettingsViewModel model

    title: model.selectedTitle
}
