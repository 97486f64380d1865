import QtQuick
import QtQuick.Templates as T
import Quillbox.Design
import Quillbox.Themes

// What the theme rows open over the settings window: the theme sheet in
// force, the delete confirmation and the report of a failed command.
Item {
    id: root

    required property ThemeSettingsModel model

    anchors.fill: parent

    QBSheetPresenter {
        id: sheetPopup
        objectName: "themeSheet"
        parent: T.Overlay.overlay
        anchors.centerIn: parent
        visible: root.model.sheet !== null

        contentItem: Item {
            // The sheet's size (an id here would make the deferred item immediate).
            implicitWidth: children[0].implicitWidth
            implicitHeight: children[0].implicitHeight
            ThemeSheetContent {
                anchors.fill: parent
                model: root.model
            }
        }
    }

    QBAlert {
        objectName: "deleteAlert"
        parent: T.Overlay.overlay
        visible: root.model.confirmingDelete
        title: root.model.deleteTitle
        message: "The theme file is moved to the Trash. Windows using it switch to Classic."
        cancelText: "Cancel"
        confirmText: "Delete"
        destructive: true
        onAccepted: root.model.confirmDelete()
        onCancelled: root.model.cancelDelete()
    }

    QBAlert {
        objectName: "failureAlert"
        parent: T.Overlay.overlay
        visible: root.model.alertTitle !== ""
        title: root.model.alertTitle
        message: root.model.alertMessage
        cancelText: "OK"
        onCancelled: root.model.dismissAlert()
    }
}
