import QtQuick
import Quillbox.Design
import Quillbox.Settings

// The app theme rows of the General page, between the appearance and the
// accent rows. They open theme sheets through `model.themeSheet`.
// For now: the two built-in themes.
QBRow {
    id: root

    required property SettingsViewModel model

    title: "App theme"

    QBSegmented {
        options: [["classic", "Classic"], ["playful", "Playful"]]
        selection: root.model.settings.appThemeID
        onActivated: value => root.model.settings.appThemeID = value
    }
}
