import QtQuick
import Quillbox.Kit
import Quillbox.Themes

// A theme sheet drawn alone, as large as its view.
Item {
    id: root

    required property ViewHost host
    required property ThemeSettingsModel model

    implicitWidth: content.implicitWidth
    implicitHeight: content.implicitHeight

    ThemeSheetContent {
        id: content
        anchors.fill: parent
        model: root.model
    }
}
