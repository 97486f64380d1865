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

    // The focus is nowhere a key reaches a control: on the window's content
    // item or still in the closed popup. A control the user clicked, or
    // another popup opened from this one, keeps it.
    function focusIsLost() {
        const current = root.Window.activeFocusItem
        if (!current || current === root.Window.contentItem)
            return true
        const own = root.popup.contentItem ? root.popup.contentItem.parent : null
        for (let at = current; at; at = at.parent) {
            if (at === own)
                return true
        }
        return false
    }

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
            if (item && item.visible && item.enabled && root.focusIsLost())
                item.forceActiveFocus(root.byKeyboard ? Qt.TabFocusReason : Qt.OtherFocusReason)
        }
    }
}
