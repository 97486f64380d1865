import QtQuick
import Quillbox.Design
import Quillbox.History

// The window's search field: its text is the history's search query, it
// takes the focus whenever the window asks for it, Return pastes the
// selected clip, and the arrows and item shortcuts reach the window.
QBSearchField {
    id: field

    required property ModalWindowViewModel model

    implicitWidth: 420
    implicitHeight: 30
    placeholder: "Search text, OCR, apps, tags"
    accessibleName: "Search history"
    radius: 8
    shortcut: "Ctrl+F"
    text: field.model.history.searchQuery

    onTextChanged: if (text !== field.model.history.searchQuery) field.model.history.searchQuery = text
    onSubmitted: (modifiers) => field.model.pasteSelectedFromSearch(modifiers)
    onKeyPressed: (event) => {
        if (field.model.takesKeyFromSearchField(event.key, event.modifiers, field.hasSelectedText, field.text === ""))
            event.accepted = field.model.handleKey(event.key, event.modifiers, event.nativeScanCode)
    }
    onActiveFocusChanged: {
        field.model.searchFocused = activeFocus
        if (!activeFocus)
            field.quietFocus = false
    }

    // The focus the keyboard brought (Tab) shows the ring; the one it gets
    // when the window asks for it, from a click or from typing does not.
    property bool quietFocus: false
    readonly property bool ringed: field.activeFocus && !field.quietFocus
    PointHandler {
        onActiveChanged: if (active) field.quietFocus = true
    }
    onEdited: field.quietFocus = true

    function takeFocusWhenAsked() {
        if (field.model.searchFocused && !field.activeFocus) {
            field.quietFocus = true
            field.forceActiveFocus()
        }
    }
    Component.onCompleted: takeFocusWhenAsked()

    Connections {
        target: field.model
        function onSearchFocusedChanged() { field.takeFocusWhenAsked() }
        // Shown again: what is typed replaces the last search.
        function onSearchTextSelectionRequested() {
            field.takeFocusWhenAsked()
            field.input.selectAll()
        }
    }
}
