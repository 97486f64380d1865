import QtQuick
import QtQuick.Templates as T

// The keyboard side of a modal sheet. While `active` the focus stays inside
// `scope`: it goes there when the sheet opens (to `initialFocus`, else to the
// scope itself, whose keys work and from which Tab reaches its first
// control, so that no button is pressed by a Return meant for something
// else), Tab from the last control comes round to the
// first and Shift+Tab from the first to the last, and a focus moved behind
// the sheet (a click, a shortcut) comes back to where it was in the sheet.
// Menus and pickers opened from the sheet keep it while they are open. Once
// inactive, the focus goes back to the control that had it before, ringed.
Item {
    id: root

    property Item scope: null
    property bool active: false
    property Item initialFocus: null

    // The control that had the focus before, and the last one in the sheet.
    property Item returnTo: null
    property Item lastInside: null

    visible: false

    function isWithin(item: Item, ancestor: Item): bool {
        for (let at = item; at; at = at.parent) {
            if (at === ancestor)
                return true
        }
        return false
    }
    function usable(item: Item): bool {
        return !!item && item.visible && item.enabled && root.isWithin(item, root.scope)
    }
    // The controls of the scope in the window's focus chain, in order.
    function controls(): var {
        const found = []
        // The focus chain is the window's: none without one.
        if (!root.scope || !root.scope.Window.window)
            return found
        let at = root.scope.nextItemInFocusChain(true)
        for (let i = 0; at && i < 1000 && root.isWithin(at, root.scope) && found.indexOf(at) < 0; ++i) {
            found.push(at)
            at = at.nextItemInFocusChain(true)
        }
        return found
    }
    // An open popup of the window other than the one the sheet is in (a
    // menu opened from the sheet) has the focus.
    // Another sheet that holds the keys (its root says `keepsKeys`) has them:
    // the newer one is in front.
    function inOtherSheet(item: Item): bool {
        for (let at = item; at; at = at.parent) {
            if (at !== root.scope && at.keepsKeys === true)
                return !root.isWithin(root.scope, at)
        }
        return false
    }
    function inOtherPopup(item: Item): bool {
        const overlay = T.Overlay.overlay
        if (!overlay || !root.isWithin(item, overlay))
            return false
        for (let at = item; at && at.parent; at = at.parent) {
            if (at.parent === overlay)
                return !root.isWithin(root.scope, at)
        }
        return false
    }
    // The window the sheet was shown in: a closed popup's items are taken
    // out of it, and their Window then reads nothing.
    property var shownIn: null
    function window() {
        return root.shownIn ? root.shownIn : root.Window.window
    }
    function focusIsLost(): bool {
        const item = root.window() ? root.window().activeFocusItem : null
        return !item || item === root.window().contentItem
    }
    function enter() {
        if (!root.active || !root.scope || root.isWithin(root.Window.activeFocusItem, root.scope))
            return
        if (root.usable(root.initialFocus))
            root.initialFocus.forceActiveFocus(Qt.TabFocusReason)
        else
            root.scope.forceActiveFocus(Qt.OtherFocusReason)
    }
    function leave() {
        const item = root.returnTo
        root.returnTo = null
        root.lastInside = null
        const current = root.focusIsLost() ? null : root.window().activeFocusItem
        const lost = !current || !current.visible || root.isWithin(current, root.scope)
        root.shownIn = null
        if (lost && item && item.visible && item.enabled && !root.isWithin(item, root.scope))
            item.forceActiveFocus(Qt.TabFocusReason)
    }
    function backInside() {
        if (!root.active || !root.focusIsLost())
            return
        if (root.usable(root.lastInside))
            root.lastInside.forceActiveFocus(Qt.OtherFocusReason)
        else
            root.enter()
    }

    onActiveChanged: {
        if (active) {
            root.shownIn = root.Window.window
            const current = root.Window.activeFocusItem
            if (!root.isWithin(current, root.scope))
                root.returnTo = current
            // The sheet's content may still be loading: again on the next turn.
            root.enter()
            enterLater.restart()
        } else {
            leaveLater.restart()
        }
    }
    Component.onCompleted: {
        if (active) {
            root.shownIn = root.Window.window
            enterLater.restart()
        }
    }

    Timer {
        id: enterLater
        interval: 0
        onTriggered: root.enter()
    }
    Timer {
        id: leaveLater
        interval: 0
        onTriggered: root.leave()
    }
    // Tab went past the last control (or Shift+Tab before the first), or
    // something behind the sheet took the focus.
    property Item leftFrom: null
    property Item leftTo: null
    function comeBack() {
        const from = root.leftFrom
        const to = root.leftTo
        root.leftFrom = null
        root.leftTo = null
        // Still where it went (or handed on to the sheet itself by a popup).
        const now = root.Window.activeFocusItem
        if (!root.active || !to || (now !== to && now !== root.scope))
            return
        const list = root.controls()
        if (list.length === 0)
            return
        // Shift+Tab went before the first control, else Tab past the last
        // (or out of turn, as some controls of a popup do): the next one.
        // From the sheet itself (where it starts): to the first or the last.
        const at = from === root.scope ? (from.nextItemInFocusChain(false) === to ? 0 : -1)
                 : from ? list.indexOf(from) : -2
        if (at === -2)
            root.enter()
        else if (from.nextItemInFocusChain(false) === to)
            list[(at + list.length - 1) % list.length].forceActiveFocus(Qt.BacktabFocusReason)
        else
            list[(at + 1) % list.length].forceActiveFocus(Qt.TabFocusReason)
    }
    Timer {
        id: wrapLater
        interval: 0
        onTriggered: root.comeBack()
    }
    // A menu of the sheet closed, leaving the focus nowhere: once it is gone.
    Timer {
        id: backLater
        interval: 0
        onTriggered: root.backInside()
    }

    Connections {
        target: root.active ? root.Window.window : null
        function onActiveFocusItemChanged() {
            const item = root.Window.activeFocusItem
            if (root.isWithin(item, root.scope)) {
                if (item !== root.scope || !root.lastInside)
                    root.lastInside = item
                return
            }
            if (root.focusIsLost()) {
                backLater.restart()
                return
            }
            if (root.inOtherPopup(item) || root.inOtherSheet(item))
                return
            // Brought back on the next turn: the sheet may be going away
            // (then this goes with it and nothing is done).
            root.leftFrom = root.lastInside
            root.leftTo = item
            wrapLater.restart()
        }
    }
}
