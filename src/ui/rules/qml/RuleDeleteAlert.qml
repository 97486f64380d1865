import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import QtQuick.Layouts
import Quillbox.Design
import Quillbox.Rules

// The confirmation before a rule is deleted, while one awaits it.
Popup {
    id: root

    required property RulesSettingsViewModel pane

    objectName: "deleteAlert"
    parent: T.Overlay.overlay
    anchors.centerIn: parent
    width: 320
    modal: true
    focus: true
    visible: pane.deletePending
    closePolicy: Popup.CloseOnEscape
    padding: 20
    onClosed: root.pane.cancelDelete()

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
            text: "Delete Rule?"
            font: QB.look.uiFont(14, Font.Bold)
            color: QB.text
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
        }
        Text {
            objectName: "deleteMessage"
            Layout.fillWidth: true
            text: root.pane.deleteMessage
            font: QB.systemFont(12)
            color: QB.text2
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
        }
        RowLayout {
            Layout.fillWidth: true
            Layout.topMargin: 10
            spacing: 8
            Item {
                Layout.fillWidth: true
            }
            QBButton {
                objectName: "cancelDelete"
                text: "Cancel"
                kind: QBButton.Secondary
                buttonHeight: 28
                onClicked: root.pane.cancelDelete()
            }
            QBButton {
                objectName: "confirmDelete"
                text: "Delete"
                kind: QBButton.Destructive
                buttonHeight: 28
                onClicked: root.pane.confirmDelete()
            }
        }
    }
}
