import QtQuick
import Quillbox.Design
import Quillbox.Kit
import Quillbox.Snippets

// The snippet editor sheet over an empty window.
Rectangle {
    id: root

    required property ViewHost host
    required property SnippetEditorViewModel editor

    implicitWidth: 640
    implicitHeight: 780
    color: QB.win

    SnippetEditorSheet {
        editor: root.editor
    }
}
