import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import QtQuick.Layouts
import Quillbox.Design
import Quillbox.Settings

// The confirmation before every setting goes back to its default, shown
// while `model.showResetAlert` is on.
Popup {
    id: root

    required property SettingsViewModel model

    anchors.centerIn: parent
    width: 320
    modal: true
    focus: true
    visible: model.showResetAlert
    closePolicy: Popup.CloseOnEscape
    padding: 20
    onClosed: root.model.showResetAlert = false

    T.Overlay.modal: Rectangle {
        color: Qt.rgba(0, 0, 0, QB.dark ? 0.45 : 0.25)
    }

    background: Rectangle {
        radius: QB.playful ? 16 : 10
        color: QB.raised
        border.color: QB.line
        border.width: QB.playful ? 1.5 : 1
    }

    contentItem: ColumnLayout {
        spacing: 8
        Text {
            Layout.fillWidth: true
            text: "Reset to Defaults?"
            font: QB.uiFont(14, Font.Bold)
            color: QB.text
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
        }
        Text {
            Layout.fillWidth: true
            text: "Restores shortcuts, theme, privacy and retention options. History is kept."
            font: QB.systemFont(12)
            color: QB.text2
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
        }
        RowLayout {
            Layout.fillWidth: true
            Layout.topMargin: 10
            spacing: 8
            Item { Layout.fillWidth: true }
            QBButton {
                objectName: "cancelButton"
                text: "Cancel"
                kind: QBButton.Secondary
                buttonHeight: 28
                onClicked: root.model.showResetAlert = false
            }
            QBButton {
                objectName: "resetButton"
                text: "Reset"
                kind: QBButton.Destructive
                buttonHeight: 28
                onClicked: root.model.confirmReset()
            }
        }
    }
}
