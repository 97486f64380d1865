import QtQuick
import QtQuick.Controls.Basic
import Quillbox.Design

// A pop-up menu of the detail pane in the design system's colours.
Menu {
    id: menu

    padding: 4
    font: QB.systemFont(13)
    palette.window: QB.raised
    palette.base: QB.raised
    palette.windowText: QB.text
    palette.text: QB.text
    palette.light: QB.accentSoft
    palette.midlight: QB.accentSoft
    delegate: DetailMenuItem {}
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
        implicitWidth: 200
        radius: QB.playful ? 10 : 6
        color: QB.raised
        border.color: QB.line2
        border.width: QB.playful ? 1.5 : 1
    }
}
