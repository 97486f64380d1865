import QtQuick
import QtQuick.Controls.Basic
import Quillbox.Design

// The pop-up menu of every view, with QBMenuItem entries. As a submenu it
// carries the `symbol` and `shown` of its entry, for the parent menu to bind.
// It opens on its checked (marked) entry, so that the arrows start there.
// Hovering picks an entry only once the pointer moves over the open menu: an
// entry that comes to lie under a pointer at rest (a menu opened by keys) does
// not take the place of the one the keys chose.
Menu {
    id: menu

    property string symbol
    property bool shown: true
    property bool pointerMoved: false
    property bool restingKnown: false
    property point restingAt

    function hoverEntries(on: bool) {
        for (let i = 0; i < menu.count; ++i) {
            const entry = menu.itemAt(i) as MenuItem
            if (entry)
                entry.hoverEnabled = on
        }
    }
    onAboutToShow: {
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
                menu.currentIndex = i
                entry.forceActiveFocus(Qt.TabFocusReason)
                return
            }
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
