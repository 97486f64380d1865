import QtQuick
import QtQuick.Layouts
import Quillbox.Design
import Quillbox.History
import Quillbox.Kit
import Quillbox.Snippets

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

    Keys.onPressed: (event) => {
        if (event.key === Qt.Key_Tab || event.key === Qt.Key_Backtab) {
            event.accepted = root.tabs(event)
            return
        }
        // Return presses the button the keyboard moved to (Space does by itself).
        if ((event.key === Qt.Key_Return || event.key === Qt.Key_Enter)
                && (event.modifiers & ~Qt.KeypadModifier) === Qt.NoModifier && root.press(root.Window.activeFocusItem)) {
            event.accepted = true
            return
        }
        event.accepted = root.model.handleKey(event.key, event.modifiers, event.nativeScanCode)
        if (!event.accepted && root.typesIntoSearch(event))
            event.accepted = true
    }

    // Tab and Shift+Tab: round the window's controls in reading order (the
    // sidebar's rows and buttons, the toolbar, the list header and the list,
    // then the buttons of the pane beside it), the ring on the control.
    function tabs(event: var): bool {
        if (root.model.sheetOpen || (event.modifiers & (Qt.ControlModifier | Qt.AltModifier)) !== 0)
            return false
        const forward = event.key === Qt.Key_Tab && (event.modifiers & Qt.ShiftModifier) === 0
        const columnsShown = root.model.mainPane === HistoryStates.Columns
        const stops = root.buttonsIn(sidebar, [])
            .concat(Array.from(toolbar.focusStops))
            .concat(columnsShown ? Array.from(columns.focusStops) : [])
            .filter(item => item.visible && item.enabled)
            .concat(columnsShown ? root.buttonsIn(columns.rightColumn, []) : [])
        if (stops.length === 0)
            return false
        const focusItem = root.Window.activeFocusItem
        const at = stops.findIndex(item => root.isWithin(focusItem, item))
        // Panes and sheets with fields of their own keep their Tab.
        if (at < 0 && focusItem !== root && !root.isWithin(focusItem, toolbar)
                && !root.isWithin(focusItem, columns) && !root.isWithin(focusItem, sidebar))
            return false
        const next = at < 0 ? (forward ? 0 : stops.length - 1)
                            : (at + (forward ? 1 : stops.length - 1)) % stops.length
        stops[next].forceActiveFocus(forward ? Qt.TabFocusReason : Qt.BacktabFocusReason)
        root.ringTarget = stops[next]
        return true
    }

    function isButton(item: var): bool {
        return !!item && item.pressed !== undefined && typeof item.toggle === "function"
    }
    // Clicks `item` when it is a button.
    function press(item: var): bool {
        if (!root.isButton(item))
            return false
        item.clicked()
        return true
    }
    // The shown, enabled buttons below `item`, in the order of the item tree
    // (a list's rows from the top down).
    function buttonsIn(item: var, found: var): var {
        if (!item || !item.visible || !item.enabled || item.opacity === 0)
            return found
        if (root.isButton(item))
            return found.concat([item])
        let children = Array.from(item.children)
        if (item.contentItem !== undefined && item.contentY !== undefined && item.contentItem)
            children = Array.from(item.contentItem.children).sort((a, b) => a.y - b.y)
        for (const child of children)
            found = root.buttonsIn(child, found)
        return found
    }

    // Text typed where it cannot show (in the list) goes into the search field.
    function typesIntoSearch(event: var): bool {
        if (root.model.mainPane !== HistoryStates.Columns || root.model.searchFocused || event.text === ""
                || (event.modifiers & (Qt.ControlModifier | Qt.AltModifier | Qt.MetaModifier)) !== 0)
            return false
        const code = event.text.charCodeAt(0)
        if (code < 0x20 || code === 0x7f)
            return false
        return toolbar.takeTyping(event)
    }

    // The control the keyboard moved the focus to: the search field and the
    // list draw their ring while they are it (buttons show their own).
    property Item ringTarget: null

    // Where the keys went last (the search field, the list or a control of
    // the window). A popup or sheet that closes leaves the focus on the
    // window's content item, where no key does anything: it goes back there.
    property Item keyFocus: null
    function isWithin(item: Item, ancestor: Item): bool {
        for (let at = item; at; at = at.parent) {
            if (at === ancestor)
                return true
        }
        return false
    }
    function isOwnItem(item: Item): bool {
        return root.isWithin(item, root)
    }
    function restoreKeyFocus() {
        const focusItem = root.Window.activeFocusItem
        if (focusItem !== null && focusItem !== root.Window.contentItem)
            return
        if (root.keyFocus && root.keyFocus.visible && root.keyFocus.enabled && root.isOwnItem(root.keyFocus))
            root.keyFocus.forceActiveFocus(Qt.PopupFocusReason)
        else
            root.forceActiveFocus(Qt.PopupFocusReason)
    }
    Connections {
        target: root.Window.window
        function onActiveFocusItemChanged() {
            const focusItem = root.Window.activeFocusItem
            // The ring stays only on the control the keyboard went to.
            if (root.ringTarget && !root.isWithin(focusItem, root.ringTarget))
                root.ringTarget = null
            if (focusItem && focusItem !== root && root.isOwnItem(focusItem))
                root.keyFocus = focusItem
            else if (root.shown && (focusItem === null || focusItem === root.Window.contentItem))
                focusReturn.restart()
        }
    }
    // Once the popup has finished closing.
    Timer {
        id: focusReturn
        interval: 0
        onTriggered: root.restoreKeyFocus()
    }

    Rectangle {
        anchors.fill: parent
        radius: root.playful ? 20 : 12
        color: QB.win
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        HistoryToolbar {
            id: toolbar
            objectName: "toolbar"
            Layout.fillWidth: true
            Layout.preferredHeight: 52
            model: root.model
            keyboardTarget: root.ringTarget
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
                    id: sidebar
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
                    id: columns
                    objectName: "columns"
                    anchors.fill: parent
                    visible: root.model.mainPane === HistoryStates.Columns
                    model: root.model
                    keyboardTarget: root.ringTarget
                }
                EmptyHistoryView {
                    objectName: "placeholder"
                    anchors.fill: parent
                    visible: root.model.mainPane === HistoryStates.Placeholder
                    historyKeys: root.model.historyKeys
                    onImportRequested: root.model.openSettingsPage("storage")
                    onIgnoreAppsRequested: root.model.openSettingsPage("privacy")
                }
                SnippetsView {
                    objectName: "snippets"
                    anchors.fill: parent
                    visible: root.model.mainPane === HistoryStates.Snippets
                    model: root.model.panes.snippets
                }
                PasteStackPane {
                    objectName: "pasteStackPane"
                    anchors.fill: parent
                    visible: root.model.mainPane === HistoryStates.PasteStack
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
        sheets: root.model.sheets
        onSheetClosed: root.model.searchFocused = true
    }
    CollectionEditorHost {
        objectName: "collectionEditor"
        anchors.fill: parent
        sheets: root.model.sheets
        onSheetClosed: root.model.searchFocused = true
    }
}
