pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Templates as T
import Quillbox.Design
import Quillbox.History
import Quillbox.Kit

// The history window: toolbar, sidebar and the main area (list and detail,
// the first-run placeholder, the snippets or the paste-stack pane), the sheets
// and Quick Look over them. Each region is a file of its own that is handed
// the window's ModalWindowViewModel; the keys go to the view model. Tab and
// Shift+Tab go round the controls in reading order (the sidebar, the
// toolbar, the list, the pane beside it): the regions stand in the item tree
// in that order, and Qt's own focus chain follows it. While the window is
// hidden its regions are made one at a time between events (each a ViewPart
// of its own), at once while it is shown; `made` tells when all are there.
FocusScope {
    id: root

    required property ViewHost host
    required property ModalWindowViewModel model
    readonly property bool playful: QB.playful
    // The window is on screen (the view is made once and kept while hidden).
    readonly property bool shown: Window.visibility !== Window.Hidden
    // All its regions are made.
    readonly property bool made: sidebarPart.ready && toolbarPart.ready
                                 && columnsPart.ready && (root.columns === null || root.columns.made)
                                 && placeholderPart.ready && editSheetPart.ready
                                 && collectionEditorPart.ready
    readonly property HistoryToolbar toolbar: toolbarPart.item as HistoryToolbar
    readonly property HistoryColumns columns: columnsPart.item as HistoryColumns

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

    // Clicks `item` when it is a button.
    function press(item: var): bool {
        const button = item as T.AbstractButton
        if (!button)
            return false
        button.clicked()
        return true
    }

    // Text typed where it cannot show (in the list) goes into the search field.
    function typesIntoSearch(event: var): bool {
        if (root.model.mainPane !== HistoryStates.Columns || root.model.searchFocused || event.text === ""
                || (event.modifiers & (Qt.ControlModifier | Qt.AltModifier | Qt.MetaModifier)) !== 0)
            return false
        const code = event.text.charCodeAt(0)
        if (code < 0x20 || code === 0x7f)
            return false
        return root.toolbar !== null && root.toolbar.takeTyping(event)
    }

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

    // In reading order: the sidebar, the toolbar above everything, then the
    // main area.

    // A drag in the sidebar does not move the window. The toggle slides it
    // in and out; the sidebar keeps its width meanwhile.
    Item {
        id: sidebarSlot
        objectName: "sidebarSlot"
        anchors.top: toolbarLine.bottom
        anchors.bottom: parent.bottom
        visible: width > 0
        clip: true
        width: root.model.showSidebar ? 224 : 0

        Behavior on width {
            NumberAnimation { duration: 150; easing.type: Easing.OutCubic }
        }

        PreventWindowDrag {}
        ViewPart {
            id: sidebarPart
            anchors.top: parent.top
            anchors.bottom: parent.bottom
            anchors.right: parent.right
            width: 224
            asynchronous: !root.shown
            component: HistorySidebar {
                objectName: "sidebar"
                sidebar: root.model.sidebar
            }
        }
    }
    QBHairline {
        id: sidebarLine
        vertical: true
        anchors.top: toolbarLine.bottom
        anchors.bottom: parent.bottom
        anchors.left: sidebarSlot.right
        visible: sidebarSlot.visible
    }

    ViewPart {
        id: toolbarPart
        anchors.left: parent.left
        anchors.right: parent.right
        height: 52
        asynchronous: !root.shown
        component: HistoryToolbar {
            objectName: "toolbar"
            filterBar: root.model.filterBar
            merge: root.model.merge
            searchQuery: root.model.history.searchQuery
            searchFocusWanted: root.model.searchFocused
            onSidebarToggleRequested: root.model.showSidebar = !root.model.showSidebar
            onSettingsRequested: root.model.openSettings()
            onCloseRequested: root.model.close()
        }
    }
    Connections {
        target: root.toolbar ? root.toolbar.searchField : null
        function onQueryEdited(query: string) {
            root.model.history.searchQuery = query
        }
        function onPasteRequested(modifiers: int) {
            root.model.pasteSelectedFromSearch(modifiers)
        }
        function onKeyOffered(event: var, hasSelectedText: bool, empty: bool) {
            if (root.model.takesKeyFromSearchField(event.key, event.modifiers, hasSelectedText, empty))
                event.accepted = root.model.handleKey(event.key, event.modifiers, event.nativeScanCode)
        }
        function onSearchFocusChanged(focused: bool) {
            root.model.searchFocused = focused
        }
    }
    Connections {
        target: root.model
        // Shown again: what is typed replaces the last search.
        function onSearchTextSelectionRequested() {
            root.toolbar?.searchField.selectQuery()
        }
    }
    QBHairline {
        id: toolbarLine
        anchors.top: toolbarPart.bottom
        anchors.left: parent.left
        anchors.right: parent.right
    }

    // The main area, by the sidebar row and what is stored.
    Item {
        objectName: "mainArea"
        anchors.top: toolbarLine.bottom
        anchors.bottom: parent.bottom
        anchors.left: sidebarLine.visible ? sidebarLine.right : parent.left
        anchors.right: parent.right

        ViewPart {
            id: columnsPart
            anchors.fill: parent
            asynchronous: !root.shown
            component: HistoryColumns {
                objectName: "columns"
                visible: root.model.mainPane === HistoryStates.Columns
                inParts: !root.shown
                history: root.model.history
                pages: root.model.visibleItems
                listTitle: root.model.listTitle
                filterBar: root.model.filterBar
                merge: root.model.merge
                rowMenu: root.model.rowMenu
                panes: root.model.panes
                sheets: root.model.sheets
                rightContent: root.model.rightPane
                onDragRequested: (row, clipId) => root.model.dragOut(row, clipId)
            }
        }
        ViewPart {
            id: placeholderPart
            anchors.fill: parent
            asynchronous: !root.shown
            component: EmptyHistoryView {
                objectName: "placeholder"
                visible: root.model.mainPane === HistoryStates.Placeholder
                historyKeys: root.model.historyKeys
                onImportRequested: root.model.openSettingsPage("storage")
                onIgnoreAppsRequested: root.model.openSettingsPage("privacy")
            }
        }
        // Made the first time it is shown (its form is made with the
        // window's keys at hand, not while the window is made).
        Loader {
            id: snippetsPane
            readonly property bool shown: root.model.mainPane === HistoryStates.Snippets
            anchors.fill: parent
            visible: shown
            onShownChanged: makePane()
            Component.onCompleted: makePane()
            function makePane() {
                if (shown && status === Loader.Null)
                    setSource(Qt.resolvedUrl("../Snippets/SnippetsView.qml"),
                              {"objectName": "snippets", "model": root.model.panes.snippets})
            }
        }
        // Made the first time it is shown.
        Loader {
            objectName: "pasteStackPane"
            readonly property bool shown: root.model.mainPane === HistoryStates.PasteStack
            anchors.fill: parent
            visible: shown
            onShownChanged: makePane()
            Component.onCompleted: makePane()
            function makePane() {
                if (shown && status === Loader.Null)
                    setSource(Qt.resolvedUrl("PasteStackPane.qml"),
                              {"manager": root.model.pasteStack, "addKeys": root.model.stackAddKeys,
                               "pasteKeys": root.model.stackPasteKeys})
            }
            onLoaded: {
                const pane = item as PasteStackPane
                pane.addKeys = Qt.binding(() => root.model.stackAddKeys)
                pane.pasteKeys = Qt.binding(() => root.model.stackPasteKeys)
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

    // Made the first time it is shown.
    Loader {
        objectName: "quickLook"
        readonly property bool shown: root.model.showQuickLook && root.model.history.selectedItemId !== ""
        anchors.fill: parent
        visible: shown
        onShownChanged: makeOverlay()
        Component.onCompleted: makeOverlay()
        function makeOverlay() {
            if (shown && status === Loader.Null)
                setSource(Qt.resolvedUrl("QuickLookOverlay.qml"), {"look": root.model.quickLook})
        }
        onLoaded: (item as QuickLookOverlay).closeRequested.connect(() => root.model.showQuickLook = false)
    }
    ViewPart {
        id: editSheetPart
        anchors.fill: parent
        asynchronous: !root.shown
        component: EditItemSheetHost {
            objectName: "editSheet"
            sheets: root.model.sheets
            onSheetClosed: root.model.searchFocused = true
        }
    }
    ViewPart {
        id: collectionEditorPart
        anchors.fill: parent
        asynchronous: !root.shown
        component: CollectionEditorHost {
            objectName: "collectionEditor"
            sheets: root.model.sheets
            onSheetClosed: root.model.searchFocused = true
        }
    }
}
