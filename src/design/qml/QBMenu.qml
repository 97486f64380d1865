import QtQuick
import QtQuick.Controls.Basic
import Quillbox.Design

// The pop-up menu of every view, with QBMenuItem entries. As a submenu it
// carries the `symbol` and `shown` of its entry, for the parent menu to bind.
// It opens on its checked (marked) entry, so that the arrows start there.
Menu {
    id: menu

    property string symbol
    property bool shown: true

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
    }
}
