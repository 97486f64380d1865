import QtQuick
import Quillbox.Design

// The window's search field: it shows the history's search query and asks
// for each edit of it (`queryEdited`), takes the focus whenever the window
// asks for it (`focusWanted`) and says when it has it or loses it
// (`searchFocusChanged`); Return asks to paste the selected clip, and every
// other key is offered to the window first (`keyOffered`: the handler
// accepts the event when the key is the window's, the arrows and item
// shortcuts).
QBSearchField {
    id: field

    required property string query
    required property bool focusWanted

    signal queryEdited(string query)
    signal pasteRequested(int modifiers)
    signal keyOffered(var event, bool hasSelectedText, bool empty)
    signal searchFocusChanged(bool focused)

    implicitWidth: 420
    implicitHeight: 30
    placeholder: "Search text, OCR, apps, tags"
    accessibleName: "Search history"
    radius: 8
    shortcut: "Ctrl+F"
    text: field.query

    onTextChanged: if (text !== field.query) field.queryEdited(text)
    onSubmitted: (modifiers) => field.pasteRequested(modifiers)
    onKeyPressed: (event) => field.keyOffered(event, field.hasSelectedText, field.text === "")
    onActiveFocusChanged: {
        field.searchFocusChanged(activeFocus)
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
        if (field.focusWanted && !field.activeFocus) {
            field.quietFocus = true
            field.forceActiveFocus()
        }
    }
    Component.onCompleted: takeFocusWhenAsked()
    onFocusWantedChanged: takeFocusWhenAsked()

    // Shown again: what is typed replaces the last search.
    function selectQuery() {
        field.takeFocusWhenAsked()
        field.input.selectAll()
    }
}
