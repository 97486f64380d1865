import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Quillbox.Design
import Quillbox.Themes

// The colour popover under the colour cell it edits. A click outside it
// (but not on its cell) closes it, and so does Escape. It takes the keys
// (on its hex field) while open, named by the colour it edits, and gives
// them back to the cell when it closes.
QBDialog {
    id: popup

    required property ThemeColorCell cell
    required property ThemeEditorViewModel editor

    parent: cell
    x: (cell.width - implicitWidth) / 2
    y: cell.height + 4
    margins: 8
    // Opens once the cell is placed: below it, or above it where the window
    // leaves no room below.
    Timer {
        interval: 0
        running: true
        onTriggered: popup.place()
    }
    function place() {
        const room = popup.cell.Window.height - popup.cell.mapToItem(null, 0, popup.cell.height).y
        if (popup.cell.Window.window && room < popup.implicitHeight + 12)
            popup.y = -popup.implicitHeight - 4
        popup.open()
    }
    padding: 0
    focus: true
    // A dialog to a screen reader, named by the colour.
    title: popup.editor.popover ? popup.editor.popover.title : ""
    closePolicy: T.Popup.CloseOnEscape | T.Popup.CloseOnPressOutsideParent
    onOpened: (popup.contentItem as ThemeColorPopover).focusHex()
    onClosed: if (popup.cell.selected) popup.editor.closePopover()

    background: Rectangle {
        radius: QB.playful ? 14 : 10
        color: QB.win
        border.color: QB.line2
        border.width: QB.playful ? 1.5 : 1
    }
    contentItem: ThemeColorPopover {
        model: popup.editor.popover
        onCloseRequested: popup.editor.closePopover()
        onSampleRequested: popup.editor.sampleScreen()
    }
}
