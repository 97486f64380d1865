import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import QtQuick.Layouts
import Quillbox.Design

// A modal alert of the settings window, shown while `open`: a title, a
// message and one or two buttons. Escape or the cancel button emit
// cancelled(), the confirm button confirmed(); the caller clears `open`.
// Return presses the default button: the only one, or a confirm button that
// is not destructive. The focus goes back where it was when the alert closes.
Popup {
    id: root

    property bool open: false
    property string title
    property string message
    property string cancelText: "Cancel"
    // No confirm button when empty.
    property string confirmText
    property bool destructive: false
    signal cancelled()
    signal confirmed()
    // What had the focus last before the alert opened (kept while the alert
    // is closed: the window may be inactive behind a file panel when it
    // opens), and whether a click answered the alert. Answered by keys, the
    // focus comes back with its ring.
    property Item previousFocus
    property bool answeredByClick: false

    Connections {
        target: root.parent ? root.parent.Window.window : null
        function onActiveFocusItemChanged() {
            const item = root.parent.Window.activeFocusItem
            if (!root.visible && item !== null && item !== root.parent.Window.contentItem)
                root.previousFocus = item
        }
    }

    function accept() {
        if (confirmText === "")
            cancelled()
        else if (!destructive)
            confirmed()
    }

    anchors.centerIn: parent
    width: 320
    modal: true
    focus: true
    visible: open
    closePolicy: Popup.CloseOnEscape
    padding: 20
    onAboutToShow: answeredByClick = false
    onClosed: {
        if (open)
            cancelled()
        if (previousFocus)
            previousFocus.forceActiveFocus(answeredByClick ? Qt.PopupFocusReason : Qt.TabFocusReason)
    }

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
        focus: true
        Keys.onReturnPressed: root.accept()
        Keys.onEnterPressed: root.accept()
        Text {
            objectName: "title"
            Layout.fillWidth: true
            text: root.title
            font: QB.look.uiFont(14, Font.Bold)
            color: QB.text
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
        }
        Text {
            objectName: "message"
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
                text: root.cancelText
                kind: root.confirmText === "" ? QBButton.Primary : QBButton.Secondary
                buttonHeight: 28
                onClicked: {
                    root.answeredByClick = true
                    root.cancelled()
                }
            }
            QBButton {
                objectName: "confirmButton"
                visible: root.confirmText !== ""
                text: root.confirmText
                kind: root.destructive ? QBButton.Destructive : QBButton.Primary
                buttonHeight: 28
                onClicked: {
                    root.answeredByClick = true
                    root.confirmed()
                }
            }
        }
    }
}
