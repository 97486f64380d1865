import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Quillbox.Design
import Quillbox.Themes

// What the theme rows open over the settings window: the theme sheet in
// force, the delete confirmation and the report of a failed command.
Item {
    id: root

    required property ThemeSettingsModel model

    anchors.fill: parent

    Popup {
        id: sheetPopup
        objectName: "themeSheet"
        parent: T.Overlay.overlay
        anchors.centerIn: parent
        modal: true
        // The sheet takes the keys: nothing behind it answers them.
        focus: true
        visible: root.model.sheet !== null
        closePolicy: Popup.NoAutoClose
        padding: 1

        T.Overlay.modal: Rectangle {
            color: Qt.rgba(0, 0, 0, QB.dark ? 0.45 : 0.25)
        }

        // The sheet's own rounded fill sits one point inside this edge.
        background: Rectangle {
            radius: QB.playful ? 17 : 11
            color: QB.line2
        }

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
