pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Quillbox.Design
import Quillbox.Snippets

// The snippets pane: the searchable, grouped list beside the selected
// snippet's detail, the editor sheet and the delete confirmation over them.
// The window's keys paste (Return, and Ctrl+Shift+1 to 9 by quick-paste slot).
FocusScope {
    id: root

    // Made by the window that shows the pane.
    required property SnippetsViewModel model
    readonly property bool shown: visible && Window.visibility !== Window.Hidden
    readonly property bool keysOn: shown && root.model.editor === null && !root.model.showDeleteConfirmation

    onShownChanged: if (shown) root.model.appeared()

    RowLayout {
        anchors.fill: parent
        spacing: 0

        SnippetListColumn {
            objectName: "snippetList"
            Layout.preferredWidth: 372
            Layout.fillHeight: true
            model: root.model
        }
        QBHairline {
            vertical: true
        }
        Rectangle {
            Layout.fillWidth: true
            Layout.fillHeight: true
            color: QB.raised
            clip: true

            SnippetDetail {
                objectName: "snippetDetail"
                anchors.fill: parent
                visible: root.model.hasDetail
                model: root.model
            }
            Column {
                objectName: "emptyDetail"
                anchors.centerIn: parent
                visible: !root.model.hasDetail
                spacing: 8
                QBSymbol {
                    anchors.horizontalCenter: parent.horizontalCenter
                    symbol: "curlybraces"
                    size: 22
                    color: QB.text3
                }
                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: "Select a snippet"
                    font: QB.systemFont(13, Font.DemiBold)
                    color: QB.text
                }
            }
        }
    }

    Shortcut {
        sequence: "Ctrl+E"
        enabled: root.keysOn && root.model.hasDetail
        onActivated: root.model.editSelected()
    }

    SnippetEditorSheet {
        objectName: "snippetEditor"
        editor: root.model.editor
    }
    QBAlert {
        id: deleteAlert
        objectName: "deleteSnippetAlert"
        parent: T.Overlay.overlay
        title: "Delete Snippet?"
        message: "This action cannot be undone."
        confirmText: "Delete"
        destructive: true
        onAccepted: root.model.confirmDelete()
        onCancelled: root.model.cancelDelete()
    }
    QBAlert {
        id: errorAlert
        objectName: "snippetErrorAlert"
        parent: T.Overlay.overlay
        title: "Snippet not saved"
        message: root.model.errorMessage
        cancelText: "OK"
        confirmText: ""
        onClosed: root.model.errorMessage = ""
    }
    Connections {
        target: root.model
        function onShowDeleteConfirmationChanged() {
            if (root.model.showDeleteConfirmation)
                deleteAlert.open()
        }
        function onErrorMessageChanged() {
            if (root.model.errorMessage !== "")
                errorAlert.open()
        }
    }
}
