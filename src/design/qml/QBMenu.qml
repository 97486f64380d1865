import QtQuick
import QtQuick.Controls.Basic
import Quillbox.Design

// The pop-up menu of every view, with QBMenuItem entries. As a submenu it
// carries the `symbol` and `shown` of its entry, for the parent menu to bind.
// It opens on its checked (marked) entry, so that the arrows start there;
// opened by the keys (or a screen reader) without one, on its first entry, so
// that Return chooses at once. Up and Down go round from one end to the
// other. Hovering picks an entry only once the pointer moves over the open
// menu: an entry that comes to lie under a pointer at rest (a menu opened by
// keys) does not take the place of the one the keys chose.
Menu {
    id: menu

    property string symbol
    property bool shown: true
    property bool pointerMoved: false
    property bool restingKnown: false
    property point restingAt
    // The press that opened it was a key's.
    property bool openedByKeys: false

    // An entry the arrows stop on: shown, enabled and taking the focus
    // (separators do not).
    function takesKeys(entry: Item): bool {
        return entry !== null && entry.visible && entry.enabled && entry.activeFocusOnTab
    }
    // Makes the entry at `index` the current one, lit and with the keys.
    function moveTo(index: int) {
        menu.currentIndex = index
        menu.itemAt(index)?.forceActiveFocus(Qt.TabFocusReason)
    }
    // The next entry the arrows stop on from `index` in direction `step`
    // (1 or -1), going round past either end; -1 when there is none.
    function nextEntry(index: int, step: int): int {
        let i = index >= 0 ? index : step > 0 ? -1 : menu.count
        for (let n = 0; n < menu.count; ++n) {
            i = (i + step + menu.count) % menu.count
            if (menu.takesKeys(menu.itemAt(i)))
                return i
        }
        return -1
    }
    Component.onCompleted: QBInput.watch()

    function hoverEntries(on: bool) {
        for (let i = 0; i < menu.count; ++i) {
            const entry = menu.itemAt(i) as MenuItem
            if (entry)
                entry.hoverEnabled = on
        }
    }
    onAboutToShow: {
        menu.openedByKeys = QBInput.keysPressedLast()
        menu.currentIndex = -1  // not where it was left last time
        menu.restingKnown = false
        menu.pointerMoved = false
        menu.hoverEntries(false)
    }
    onPointerMovedChanged: {
        if (menu.pointerMoved)
            menu.hoverEntries(true)
    }

    padding: 4
    font: QB.systemFont(13)
    palette.window: QB.raised
    palette.base: QB.raised
    palette.windowText: QB.text
    palette.text: QB.text
    palette.buttonText: QB.text
    palette.brightText: QB.text
    palette.highlight: QB.accentSoft
    palette.highlightedText: QB.text
    palette.light: QB.accentSoft
    palette.midlight: QB.accentSoft
    palette.mid: QB.line
    palette.dark: QB.line2
    delegate: QBMenuItem {}
    onOpened: {
        for (let i = 0; i < menu.count; ++i) {
            const entry = menu.itemAt(i)
            const checked = entry && (entry.marked === true || entry.chosen === true || entry.checked === true)
            if (checked && entry.visible && entry.enabled) {
                menu.moveTo(i)
                return
            }
        }
        // Arrows pressed before it was drawn have chosen already.
        if (menu.currentIndex >= 0)
            return
        if (menu.openedByKeys && menu.nextEntry(-1, 1) >= 0)
            menu.moveTo(menu.nextEntry(-1, 1))
        else
            menu.contentItem.forceActiveFocus()  // so that its arrows go round
    }
    // The entries, with the arrows going round (the menu's own stop at the
    // ends); every other key goes on to the menu.
    contentItem: ListView {
        implicitHeight: contentHeight
        model: menu.contentModel
        interactive: Window.window
                     ? contentHeight + menu.topPadding + menu.bottomPadding > Window.window.height
                     : false
        clip: true
        currentIndex: menu.currentIndex
        ScrollIndicator.vertical: ScrollIndicator {}

        Keys.onPressed: event => {
            if ((event.key !== Qt.Key_Up && event.key !== Qt.Key_Down)
                    || (event.modifiers !== Qt.NoModifier && event.modifiers !== Qt.KeypadModifier))
                return
            const next = menu.nextEntry(menu.currentIndex, event.key === Qt.Key_Down ? 1 : -1)
            if (next >= 0)
                menu.moveTo(next)
            event.accepted = true
        }
    }
    // As wide as its widest shown entry, so a label never runs into its keys.
    width: {
        let widest = 0
        for (let i = 0; i < menu.count; ++i) {
            const entry = menu.itemAt(i)
            if (entry && entry.visible)
                widest = Math.max(widest, entry.implicitWidth)
        }
        return Math.max(implicitWidth, widest + leftPadding + rightPadding)
    }
    background: Rectangle {
        implicitWidth: 180
        radius: QB.playful ? 10 : 6
        color: QB.raised
        border.color: QB.line2
        border.width: QB.playful ? 1.5 : 1

        // Entries take no hover until the pointer moves, so this sees it.
        HoverHandler {
            onPointChanged: {
                const at = point.scenePosition
                if (!menu.restingKnown) {
                    menu.restingAt = at
                    menu.restingKnown = true
                } else if (at.x !== menu.restingAt.x || at.y !== menu.restingAt.y) {
                    menu.pointerMoved = true
                }
            }
        }
    }
}
