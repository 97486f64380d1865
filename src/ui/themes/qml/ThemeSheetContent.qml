import QtQuick
import Quillbox.Themes

// The view of the theme sheet in force, as large as that view. Each view is
// loaded by file with the model that carries out its buttons.
Item {
    id: root

    required property ThemeSettingsModel model
    readonly property ThemeSheet sheet: model.sheet
    readonly property string file: !sheet ? ""
                                 : sheet.kind === "imported" ? "ThemeImportSuccessView.qml"
                                 : sheet.kind === "importError" ? "ThemeImportErrorView.qml"
                                 : ""

    implicitWidth: loader.implicitWidth
    implicitHeight: loader.implicitHeight

    onSheetChanged: load()
    Component.onCompleted: load()

    function load() {
        if (root.file === "")
            loader.source = ""
        else
            loader.setSource(Qt.resolvedUrl(root.file), {"model": root.model, "sheet": root.sheet})
    }

    Loader {
        id: loader
        anchors.fill: parent
    }
}
