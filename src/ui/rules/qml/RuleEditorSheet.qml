import QtQuick
import QtQuick.Templates as T
import Quillbox.Design
import Quillbox.Rules

// The rule editor as a sheet over the window, while the pane has one open.
// The sheet closes itself (save or cancel) through its host.
QBSheetPresenter {
    id: root

    required property RulesSettingsViewModel pane

    objectName: "ruleEditorSheet"
    parent: T.Overlay.overlay
    anchors.centerIn: parent
    frame: QBSheetPresenter.Plain
    visible: pane.editor !== null
    onClosed: root.pane.closeEditor()
    // The focus starts in the name field, whichever of the sheet and its
    // content is ready last.
    onOpened: root.focusName()
    function focusName() {
        const view = loader.item as RuleBuilderView
        if (root.opened && view)
            view.focusName()
    }

    Item {
        implicitWidth: 744
        implicitHeight: 646
        clip: true

        Loader {
            id: loader
            objectName: "sheetLoader"
            onLoaded: root.focusName()
            anchors.fill: parent
            active: root.pane.editor !== null
            onActiveChanged: {
                if (active)
                    setSource(Qt.resolvedUrl("RuleBuilderView.qml"),
                              {"host": root.pane.editorHost, "model": root.pane.editor})
            }
            Component.onCompleted: {
                if (active)
                    setSource(Qt.resolvedUrl("RuleBuilderView.qml"),
                              {"host": root.pane.editorHost, "model": root.pane.editor})
            }
        }
    }
}
