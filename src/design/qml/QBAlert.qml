import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import QtQuick.Layouts
import Quillbox.Design

// A small modal question or report: a title, a message, a cancel button and
// (with `confirmText`) a confirm button. Opened with open() or a binding of
// `visible`; every answer closes it: the confirm button sends `accepted`, the
// cancel button and Escape send `cancelled`. A caller that binds `visible`
// clears its flag in those handlers. It opens with the focus on the cancel
// button; Return presses the default button, the confirm button unless it is
// destructive or missing. Closed, the focus goes back where it was, with its
// ring when the answer came from the keyboard.
Popup {
    id: root

    property string title
    property string message
    property string cancelText: "Cancel"
    // No confirm button when empty.
    property string confirmText
    property bool destructive: false

    signal accepted()
    signal cancelled()

    // What had the focus last before the alert opened, newest last (kept
    // while the alert is closed: the window may be inactive behind a file
    // panel when it opens; a menu that opened it is gone by then, so the
    // control before it takes the focus back), whether the alert was
    // answered and whether by a click.
    property var focusHistory: []
    property bool answered: false
    property bool answeredByClick: false

    readonly property bool confirmIsDefault: confirmText !== "" && !destructive

    function answer(accept: bool, byClick: bool) {
        if (!visible || answered)
            return
        answered = true
        answeredByClick = byClick
        if (accept)
            accepted()
        else
            cancelled()
        close()
    }

    // The focus is nowhere a key reaches a control: on the window's content
    // item or still in the closed alert. A control the user clicked keeps it.
    function focusIsLost(): bool {
        const current = root.parent ? root.parent.Window.activeFocusItem : null
        if (!current || current === root.parent.Window.contentItem)
            return true
        const own = root.contentItem ? root.contentItem.parent : null
        for (let at = current; at; at = at.parent) {
            if (at === own)
                return true
        }
        return false
    }

    Connections {
        target: root.parent ? root.parent.Window.window : null
        function onActiveFocusItemChanged() {
            const item = root.parent.Window.activeFocusItem
            if (root.visible || item === null || item === root.parent.Window.contentItem)
                return
            const kept = root.focusHistory.filter(i => i && i !== item)
            kept.push(item)
            root.focusHistory = kept.slice(-4)
        }
    }

    x: Math.round(((parent ? parent.width : 0) - width) / 2)
    y: Math.round(((parent ? parent.height : 0) - height) / 2)
    width: 320
    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape
    padding: 20
    onAboutToShow: {
        answered = false
        answeredByClick = false
    }
    onClosed: {
        if (!answered) {
            answered = true
            cancelled()
        }
        const history = focusHistory
        for (let i = history.length - 1; i >= 0; --i) {
            const item = history[i]
            if (item && item.visible && item.enabled) {
                if (focusIsLost())
                    item.forceActiveFocus(answeredByClick ? Qt.PopupFocusReason : Qt.TabFocusReason)
                break
            }
        }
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
                focus: true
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
