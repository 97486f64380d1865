pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Quillbox.Design
import Quillbox.Snippets

// The snippet editor as a sheet over the window, shown while `editor` is
// set; its save or cancel ends it.
Popup {
    id: root

    property SnippetEditorViewModel editor

    parent: T.Overlay.overlay
    anchors.centerIn: parent
    width: 540
    modal: true
    focus: true
    visible: root.editor !== null
    closePolicy: Popup.NoAutoClose
    padding: 1

    T.Overlay.modal: Rectangle {
        color: Qt.rgba(0, 0, 0, QB.dark ? 0.45 : 0.25)
    }
    background: Rectangle {
        radius: QB.playful ? 17 : 11
        color: QB.line2
    }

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
