import QtQuick

// Keys of a multi-line text field that must not trap the focus: Tab and
// Shift+Tab move to the next and previous control (`next` and `previous`
// when set, else the neighbours in the focus chain), Ctrl+Tab types a tab.
// The field passes its key presses: Keys.onPressed: event => leaves.handle(event)
QtObject {
    id: root

    required property TextEdit field
    property Item next: null
    property Item previous: null

    function handle(event) {
        if (event.key === Qt.Key_Tab && event.modifiers === Qt.ControlModifier) {
            event.accepted = true
            const from = Math.min(root.field.selectionStart, root.field.selectionEnd)
            root.field.remove(from, Math.max(root.field.selectionStart, root.field.selectionEnd))
            root.field.insert(from, "\t")
        } else if (event.key === Qt.Key_Tab && event.modifiers === Qt.NoModifier) {
            event.accepted = true
            root.move(true)
        } else if (event.key === Qt.Key_Backtab) {
            event.accepted = true
            root.move(false)
        }
    }
    function move(forward) {
        const chosen = forward ? root.next : root.previous
        const to = chosen && chosen.visible && chosen.enabled ? chosen : root.field.nextItemInFocusChain(forward)
        if (to)
            to.forceActiveFocus(forward ? Qt.TabFocusReason : Qt.BacktabFocusReason)
    }
}
