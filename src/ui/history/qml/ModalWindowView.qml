import QtQuick
import QtQuick.Layouts
import Quillbox.App
import Quillbox.Design
import Quillbox.History

// The history window: toolbar, sidebar and the main area (list and detail,
// the first-run placeholder, the snippets or the paste-stack pane), the sheets
// and Quick Look over them. Each region is a file of its own that is handed
// the window's ModalWindowViewModel; the keys go to the view model.
FocusScope {
    id: root

    required property ViewHost host
    required property ModalWindowViewModel model
    readonly property bool playful: QB.playful
    // The window is on screen (the view is made once and kept while hidden).
    readonly property bool shown: Window.visibility !== Window.Hidden

    implicitWidth: 1280
    implicitHeight: 800
    width: 1280
    height: 800
    focus: true

    onShownChanged: {
        if (shown)
            root.model.appeared()
        else
            root.model.disappeared()
    }
    Component.onCompleted: if (shown) root.model.appeared()

    Keys.onPressed: (event) => { event.accepted = root.model.handleKey(event.key, event.modifiers, event.nativeScanCode) }

    Rectangle {
        anchors.fill: parent
        radius: root.playful ? 20 : 12
        color: QB.win
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        HistoryToolbar {
            objectName: "toolbar"
            Layout.fillWidth: true
            Layout.preferredHeight: 52
            model: root.model
        }
        QBHairline {}

        RowLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: 0

            // A drag in the sidebar does not move the window. The toggle
            // slides it in and out; the sidebar keeps its width meanwhile.
            Item {
                id: sidebarSlot
                objectName: "sidebarSlot"
                visible: Layout.preferredWidth > 0
                clip: true
                Layout.preferredWidth: root.model.showSidebar ? 224 : 0
                Layout.fillHeight: true

                Behavior on Layout.preferredWidth {
                    NumberAnimation { duration: 150; easing.type: Easing.OutCubic }
                }

                PreventWindowDrag {}
                HistorySidebar {
                    objectName: "sidebar"
                    anchors.top: parent.top
                    anchors.bottom: parent.bottom
                    anchors.right: parent.right
                    width: 224
                    model: root.model
                }
            }
            QBHairline {
                vertical: true
                visible: sidebarSlot.visible
            }

            // The main area, by the sidebar row and what is stored.
            Item {
                objectName: "mainArea"
                Layout.fillWidth: true
                Layout.fillHeight: true

                HistoryColumns {
                    objectName: "columns"
                    anchors.fill: parent
                    visible: root.model.mainPane === "columns"
                    model: root.model
                }
                EmptyHistoryView {
                    objectName: "placeholder"
                    anchors.fill: parent
                    visible: root.model.mainPane === "placeholder"
                    historyKeys: root.model.historyKeys
                    onImportRequested: root.model.openSettings()
                    onIgnoreAppsRequested: root.model.openSettings()
                }
                SnippetsPane {
                    objectName: "snippets"
                    anchors.fill: parent
                    visible: root.model.mainPane === "snippets"
                    model: root.model
                }
                PasteStackPane {
                    objectName: "pasteStackPane"
                    anchors.fill: parent
                    visible: root.model.mainPane === "pasteStack"
                    manager: root.model.pasteStack
                    addKeys: root.model.stackAddKeys
                    pasteKeys: root.model.stackPasteKeys
                }
            }
        }
    }

    // The window's edge, over the content.
    Rectangle {
        anchors.fill: parent
        radius: root.playful ? 20 : 12
        color: "transparent"
        border.color: QB.line2
        border.width: root.playful ? 2 : 1
    }

    QuickLookOverlay {
        objectName: "quickLook"
        anchors.fill: parent
        visible: root.model.showQuickLook && root.model.history.selectedItemId !== ""
        model: root.model
    }
    EditItemSheetHost {
        objectName: "editSheet"
        anchors.fill: parent
        model: root.model
    }
    CollectionEditorHost {
        objectName: "collectionEditor"
        anchors.fill: parent
        model: root.model
    }
}
