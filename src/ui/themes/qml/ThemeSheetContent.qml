import QtQuick
import Quillbox.Themes

// The view of the theme sheet in force, as large as that view. Each view is
// loaded by file with what it is handed.
Item {
    id: root

    required property ThemeSettingsModel model
    readonly property ThemeSheet sheet: model.sheet

    implicitWidth: loader.implicitWidth
    implicitHeight: loader.implicitHeight

    onSheetChanged: load()
    Component.onCompleted: load()

    function load() {
        const sheet = root.model.sheet
        if (!sheet)
            loader.source = ""
        else if (sheet.kind === ThemeSheet.Editor)
            loader.setSource(Qt.resolvedUrl("ThemeEditorView.qml"), {"editor": sheet.editor})
        else if (sheet.kind === ThemeSheet.Imported)
            loader.setSource(Qt.resolvedUrl("ThemeImportSuccessView.qml"), {"model": root.model, "sheet": sheet})
        else
            loader.setSource(Qt.resolvedUrl("ThemeImportErrorView.qml"), {"model": root.model, "sheet": sheet})
    }

    Loader {
        id: loader
        anchors.fill: parent
    }
}
