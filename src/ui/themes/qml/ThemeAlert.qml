import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import QtQuick.Layouts
import Quillbox.Design

// A small modal question or report over the window: a title, a message and
// one or two buttons. `cancelText` empty: only the confirm button.
Popup {
    id: root

    property string title
    property string message
    property string confirmText: "OK"
    property string cancelText
    property bool destructive: false
    property bool shown: false

    signal confirmed
    signal cancelled

    parent: T.Overlay.overlay
    anchors.centerIn: parent
    width: 320
    modal: true
    focus: true
    visible: shown
    closePolicy: Popup.CloseOnEscape
    padding: 20
    onClosed: if (root.shown) root.cancelled()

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
            text: root.title
            font: QB.look.uiFont(14, Font.Bold)
            color: QB.text
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
        }
        Text {
            Layout.fillWidth: true
            visible: root.message !== ""
            text: root.message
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
                visible: root.cancelText !== ""
                text: root.cancelText
                kind: QBButton.Secondary
                buttonHeight: 28
                onClicked: root.cancelled()
            }
            QBButton {
                objectName: "confirmButton"
                text: root.confirmText
                kind: root.destructive ? QBButton.Destructive : QBButton.Primary
                buttonHeight: 28
                onClicked: root.confirmed()
            }
        }
    }
}
