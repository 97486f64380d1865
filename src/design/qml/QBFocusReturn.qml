import QtQuick
import QtQuick.Templates as T

// Hands the keyboard focus back, when `popup` closes, to the item that had it
// when the popup opened (a closing popup leaves it on the window's content
// item, where no key reaches a control). Place it in the popup's window.
Item {
    id: root

    required property T.Popup popup
    property Item returnTo: null
    property bool byKeyboard: false

    visible: false

    Connections {
        target: root.popup

        function onAboutToShow() {
            root.returnTo = root.Window.activeFocusItem
            const control = root.returnTo as T.Control
            root.byKeyboard = control !== null && control.visualFocus
        }
        function onClosed() {
            const item = root.returnTo
            root.returnTo = null
            if (item && item.visible && item.enabled)
                item.forceActiveFocus(root.byKeyboard ? Qt.TabFocusReason : Qt.OtherFocusReason)
        }
    }
}
