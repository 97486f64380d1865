pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Quillbox.Clips
import Quillbox.Design
import Quillbox.History

// The history list: the shown pages of clips (`pages`) under
// their day (or type, or application) sections, the selected clip centred
// when it changes, and merge ticks in multi-selection. Each row made or
// reused reports itself to the pages, which fetch the next one ahead while
// it is still out of reach; the list view itself fetches (fetchMore) when it
// makes its last row. It is one Tab stop (ringed when the keyboard moved
// there): the arrows move the selection, Space ticks the selected row in
// multi-selection, and the Menu key or Shift+F10 opens the selected row's
// menu.
Item {
    id: root

    // The history (its selection and loading state) and the pages of it shown.
    required property MainWindowViewModel history
    required property HistoryPageModel pages
    // The ticks of multi-selection.
    required property MultiSelection merge
    // The rows' clips and what their screen-reader actions do to them.
    required property ClipSource clips
    required property ClipActions actions
    // The rows' menu.
    required property RowMenuModel menuModel
    // A row dragged out of the window.
    signal dragRequested(Item row, string clipId)
    readonly property int selectedRow: root.history.selectedIndex
    readonly property alias rowMenu: rowMenu
    // From the model: a hidden ListView does not report its count changes.
    readonly property bool empty: root.pages.count === 0
    // Nothing to list yet because the history is still being read: that is
    // not "no matching clips".
    readonly property bool loading: root.empty && root.history.isLoading
    // Rows made ahead past the list's ends (made a few at a time between frames).
    readonly property int cachedPixels: 400
    // The rows that fill the list are made (see makeRowsAtTop()).
    readonly property bool rowsMade: list.displayMarginEnd >= 0

    // The list's keyboard stop (around the list, whose rows it reaches with
    // the arrows): the keys it does not take go on to the window.
    T.Control {
        id: keys
        objectName: "listKeys"
        anchors.fill: parent
        focusPolicy: Qt.TabFocus
        // A screen reader reads the rows shown, from the top down.
        AccessibleRows.view: list
        Accessible.role: Accessible.List
        Accessible.name: "History"
        Keys.onPressed: event => {
            if (event.key === Qt.Key_Menu || (event.key === Qt.Key_F10 && event.modifiers === Qt.ShiftModifier)) {
                event.accepted = root.openSelectedRowMenu()
            }
        }

        ListView {
            id: list
            objectName: "list"
            anchors.fill: parent
            anchors.leftMargin: 8
            anchors.rightMargin: 8
            visible: !root.empty
            clip: true
            spacing: 2
            boundsBehavior: Flickable.StopAtBounds
            model: root.pages
            reuseItems: true
            cacheBuffer: root.cachedPixels
            ScrollBar.vertical: ScrollBar {
                Accessible.name: "History"
                policy: ScrollBar.AsNeeded
            }
            bottomMargin: 8

            section.property: "section"
            section.criteria: ViewSection.FullString
            section.delegate: sections.header

            delegate: HistoryRow {
                id: row
                objectName: "row" + index
                width: list.width
                mergeMode: root.merge.multiSelectMode
                clips: root.clips
                actions: root.actions
                Component.onCompleted: root.pages.rowMade(row.index)
                // Kept for reuse, a row still has the clip it showed last:
                // hidden, so that a screen reader does not read it.
                ListView.onPooled: row.visible = false
                ListView.onReused: {
                    row.visible = true
                    root.pages.rowMade(row.index)
                }
                onTapped: modifiers => {
                    if (root.merge.multiSelectMode)
                        root.merge.toggleMergeSelection(row.clipId, (modifiers & Qt.ShiftModifier) !== 0)
                    else
                        root.history.selectedIndex = row.index
                    // The keys go to the list now, not to the search field.
                    keys.forceActiveFocus(Qt.MouseFocusReason)
                }
                onMenuRequested: (x, y) => rowMenu.openFor(row.clipId, row, x, y)
                onDragRequested: root.dragRequested(row, row.clipId)
            }

            // Scrolling to a row: centred, eased over 0.15 s (at once under Reduce Motion).
            NumberAnimation {
                id: scroll
                target: list
                property: "contentY"
                duration: 150
                easing.type: Easing.InOutQuad
            }
        }

        QBFocusRing {
            shown: keys.visualFocus
            inset: 1
        }
    }
    // A list that had no rows makes them over the next turns, from the top,
    // a twelfth of its height at a time for at most 8 ms a turn (a frame that
    // comes meanwhile draws those made so far): a screen of new rows at once
    // holds up the events, and the first rows made in a window cost the most.
    onEmptyChanged: {
        if (root.empty)
            return
        // Before its first layout the list has no height yet: none of the
        // window's is left for rows either.
        list.displayMarginEnd = -Math.ceil(Math.max(list.height, root.Window.height))
        // Nor the rows past the end that a cache would make with each step.
        list.cacheBuffer = 0
        rowsAtTop.start()
    }
    function makeRowsAtTop() {
        const began = Date.now()
        const step = Math.ceil(list.height / 12)
        do {
            if (list.displayMarginEnd < 0)
                list.displayMarginEnd = Math.min(0, Math.max(list.displayMarginEnd, -Math.ceil(list.height)) + step)
            list.forceLayout()
        } while (list.displayMarginEnd < 0 && Date.now() - began < 8)
        if (list.displayMarginEnd < 0)
            rowsAtTop.start()
        else
            list.cacheBuffer = root.cachedPixels
    }
    Timer {
        id: rowsAtTop
        interval: 0
        onTriggered: root.makeRowsAtTop()
    }
    // The menu of the selected row, below its title; false without one shown.
    function openSelectedRowMenu(): bool {
        const row = list.itemAtIndex(root.selectedRow) as HistoryRow
        if (!row)
            return false
        rowMenu.openFor(row.clipId, row, 44, Math.min(row.height, 36))
        return true
    }

    HistoryRowMenu {
        id: rowMenu
        objectName: "rowMenu"
        model: root.menuModel
    }
    // Opened from the keys, the menu gives them back to the list.
    QBFocusReturn {
        popup: rowMenu
    }

    HistorySectionHeaders {
        id: sections
    }

    // A newly selected row is centred; the selection the list opens with is left where it is.
    onSelectedRowChanged: {
        if (selectedRow < 0 || selectedRow >= root.pages.count || !list.visible)
            return
        // At the top already: its rows are made on the next turns, not in the
        // one that listed them.
        if (selectedRow === 0 && list.atYBeginning && !scroll.running) {
            rowsAtTop.start()
            return
        }
        const from = list.contentY
        scroll.stop()
        // The first row keeps its section header in view.
        if (selectedRow === 0)
            list.positionViewAtBeginning()
        else
            list.positionViewAtIndex(selectedRow, ListView.Center)
        const to = list.contentY
        if (Math.abs(to - from) < 1 || QB.reduceMotion)
            return
        list.contentY = from
        scroll.from = from
        scroll.to = to
        scroll.start()
    }

    QBSpinner {
        objectName: "listLoading"
        anchors.centerIn: parent
        running: root.loading
        visible: running
        Accessible.name: "Loading history"
    }

    Column {
        objectName: "emptyList"
        anchors.centerIn: parent
        width: parent.width - 32
        // Not through root.loading: as the rows go it can still read false.
        visible: root.empty && !root.history.isLoading
        spacing: 8

        QBSymbol {
            anchors.horizontalCenter: parent.horizontalCenter
            symbol: "magnifyingglass"
            size: 22
            color: QB.text3
        }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: "No matching clips"
            font: QB.look.uiFont(13, Font.DemiBold)
            color: QB.text
        }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: "Try another search, type or date range."
            font: QB.systemFont(12)
            color: QB.text2
        }
    }
}
