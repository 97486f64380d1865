pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Templates as T
import Quillbox.Design
import Quillbox.Snippets

// The snippet editor as a sheet over the window, shown while `editor` is
// set; its save or cancel ends it.
QBSheetPresenter {
    id: root

    property SnippetEditorViewModel editor

    parent: T.Overlay.overlay
    anchors.centerIn: parent
    width: 540
    visible: root.editor !== null

    contentItem: Item {
        // The form's size (an id here would make the deferred item immediate).
        implicitWidth: children[0].implicitWidth
        implicitHeight: children[0].implicitHeight
        SnippetEditorForm {
            anchors.fill: parent
            editor: root.editor
        }
    }
}
