import QtQuick
import QtQuick.Controls.Basic
import Quillbox.Design

// The Live Text overlay's pop-up menu in the design system's colours.
Menu {
    padding: 4
    font: QB.systemFont(13)
    palette.window: QB.raised
    palette.base: QB.raised
    palette.windowText: QB.text
    palette.text: QB.text
    palette.buttonText: QB.text
    palette.brightText: QB.text
    palette.highlight: QB.accent
    palette.highlightedText: QB.onAccent
    palette.light: QB.accentSoft
    palette.midlight: QB.accentSoft
    background: Rectangle {
        implicitWidth: 180
        radius: QB.playful ? 10 : 6
        color: QB.raised
        border.color: QB.line2
        border.width: 1
    }
}
