import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Quillbox.Design

// A small modal question or report: a title, a message, a cancel button and
// (with `confirmText`) a confirm button. Opened with open() or a binding of
// `visible`; every answer closes it: the confirm button sends `accepted`, the
// cancel button and Escape send `cancelled`. A caller that binds `visible`
// clears its flag in those handlers. It opens with the focus on the cancel
// button; Return presses the default button, the confirm button unless it is
// destructive or missing. Closed, the focus goes back where it was, with its
// ring when the answer came from the keyboard. A screen reader reads it as an
// alert named by its title, the message as its description.
QBSheetPresenter {
    id: root

    property string title
    property string message
    property string cancelText: "Cancel"
    // No confirm button when empty.
    property string confirmText
    property bool destructive: false

    signal accepted()
    signal cancelled()

    // Whether the alert was answered (by a click: `returnFocusReason`).
    property bool answered: false

    readonly property bool confirmIsDefault: confirmText !== "" && !destructive

    function answer(accept: bool, byClick: bool) {
        if (!visible || answered)
            return
        answered = true
        root.returnFocusReason = byClick ? Qt.PopupFocusReason : Qt.TabFocusReason
        if (accept)
            accepted()
        else
            cancelled()
        close()
    }

    x: Math.round(((parent ? parent.width : 0) - width) / 2)
    y: Math.round(((parent ? parent.height : 0) - height) / 2)
    width: 320
    frame: QBSheetPresenter.Raised
    closePolicy: Popup.CloseOnEscape
    padding: 20
    onAboutToShow: answered = false
    onClosed: {
        if (!answered) {
            answered = true
            cancelled()
        }
    }

    contentItem: ColumnLayout {
        spacing: 8
        Accessible.role: Accessible.AlertMessage
        Accessible.name: root.title
        Accessible.description: root.message
        Keys.onReturnPressed: root.answer(root.confirmIsDefault, false)
        Keys.onEnterPressed: root.answer(root.confirmIsDefault, false)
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
                // Every time it opens, whichever button answered last.
                focus: root.visible
                text: root.cancelText
                kind: root.confirmText === "" ? QBButton.Primary : QBButton.Secondary
                buttonHeight: 28
                onClicked: root.answer(false, true)
            }
            QBButton {
                objectName: "confirmButton"
                visible: root.confirmText !== ""
                text: root.confirmText
                kind: root.destructive ? QBButton.Destructive : QBButton.Primary
                buttonHeight: 28
                onClicked: root.answer(true, true)
            }
        }
    }
}
