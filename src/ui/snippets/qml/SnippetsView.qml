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

    // The history window's view model (its selection, paste and copy).
    required property QtObject window
    readonly property SnippetsViewModel model: vm
    readonly property bool shown: visible && Window.visibility !== Window.Hidden
    readonly property bool keysOn: shown && vm.editor === null && !vm.showDeleteConfirmation

    onShownChanged: if (shown) vm.appeared()

    SnippetsViewModel {
        id: vm
        window: root.window
    }

    RowLayout {
        anchors.fill: parent
        spacing: 0

        SnippetListColumn {
            objectName: "snippetList"
            Layout.preferredWidth: 372
            Layout.fillHeight: true
            model: vm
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
                visible: vm.hasDetail
                model: vm
            }
            Column {
                objectName: "emptyDetail"
                anchors.centerIn: parent
                visible: !vm.hasDetail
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
        enabled: root.keysOn && vm.hasDetail
        onActivated: vm.editSelected()
    }

    SnippetEditorSheet {
        objectName: "snippetEditor"
        editor: vm.editor
    }
    QBAlert {
        id: deleteAlert
        objectName: "deleteSnippetAlert"
        parent: T.Overlay.overlay
        title: "Delete Snippet?"
        message: "This action cannot be undone."
        confirmText: "Delete"
        destructive: true
        onAccepted: vm.confirmDelete()
        onCancelled: vm.cancelDelete()
    }
    QBAlert {
        id: errorAlert
        objectName: "snippetErrorAlert"
        parent: T.Overlay.overlay
        title: "Snippet not saved"
        message: vm.errorMessage
        cancelText: "OK"
        confirmText: ""
        onClosed: vm.errorMessage = ""
    }
    Connections {
        target: vm
        function onShowDeleteConfirmationChanged() {
            if (vm.showDeleteConfirmation)
                deleteAlert.open()
        }
        function onErrorMessageChanged() {
            if (vm.errorMessage !== "")
                errorAlert.open()
        }
    }
}
