import QtQuick
import Quillbox.Design
import Quillbox.History

// The snippets pane, in place of the list and detail columns. Its selected
// snippet is the window's `selectedSnippetId`; it pastes and copies through
// `pasteSnippet()` and `copySnippet()`. Stand-in until the pane is built.
Rectangle {
    id: root

    required property ModalWindowViewModel model

    color: QB.content
}
