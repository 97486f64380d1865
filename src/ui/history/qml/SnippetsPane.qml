import QtQuick
import Quillbox.History
import Quillbox.Snippets

// The snippets pane in place of the list and detail columns. Its selected
// snippet is the window's `selectedSnippetId`; it pastes and copies through
// the window's `pasteSnippet()` and `copySnippet()`.
SnippetsView {
    id: root

    required property ModalWindowViewModel model

    window: root.model
}
