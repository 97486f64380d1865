import QtQuick
import QtTest
import Quillbox.Design
import Quillbox.History

Item {
    id: top
    width: 1280
    height: 800

    Component {
        id: windowComponent
        ModalWindowView {
            host: fixture.host
        }
    }

    TestCase {
        name: "MergeModeAndDateFilter"
        when: windowShown

        function find(item, name) {
            if (item.objectName === name)
                return item
            for (let i = 0; i < item.children.length; ++i) {
                const found = find(item.children[i], name)
                if (found)
                    return found
            }
            return null
        }

        function open(clips) {
            const model = fixture.window(clips, [])
            const view = createTemporaryObject(windowComponent, top, { model: model })
            tryVerify(() => fixture.listed(model))
            return view
        }

        function test_enteringAndLeavingMergeMode() {
            const view = open(5)
            const model = view.model
            model.history.selectedIndex = 1
            const title = find(view, "listTitle")
            const count = find(view, "listCount")
            compare(title.text, "All history")
            verify(find(view, "sortMenu").visible)

            // The toolbar's button: the panel, with the selected clip ticked.
            mouseClick(find(view, "multiSelectToggle"))
            verify(model.merge.multiSelectMode)
            tryCompare(find(view, "mergePanel"), "visible", true)
            verify(!find(view, "detailPane").visible)
            compare(title.text, "Select items")
            compare(count.text, "1 of 5")
            verify(!find(view, "sortMenu").visible)
            const selectAll = find(view, "selectAllButton")
            compare(selectAll.text, "Select all")
            compare(find(view, "mergeHeadline").text, "Select items to merge")
            verify(!find(view, "mergeButton").enabled)

            // Escape leaves it and clears the ticks; the window stays.
            const closes = fixture.closes
            keyClick(Qt.Key_Escape)
            verify(!model.merge.multiSelectMode)
            compare(model.merge.selectedForMerge.length, 0)
            tryCompare(find(view, "detailPane"), "visible", true)
            compare(fixture.closes, closes)

            // Again, tick every shown clip; Copy keeps the mode.
            mouseClick(find(view, "multiSelectToggle"))
            mouseClick(selectAll)
            compare(count.text, "5 of 5")
            compare(selectAll.text, "Select none")
            compare(find(view, "mergeHeadline").text, "Merge 5 items")
            verify(find(view, "mergeButton").enabled)
            mouseClick(find(view, "mergeCopyButton"))
            verify(model.merge.multiSelectMode)
            compare(model.merge.selectedForMerge.length, 5)

            // Cancel leaves it.
            mouseClick(find(view, "mergeCancelButton"))
            verify(!model.merge.multiSelectMode)
            tryCompare(find(view, "mergePanel"), "visible", false)

            // Merge leaves it with one new clip, selected.
            mouseClick(find(view, "multiSelectToggle"))
            mouseClick(selectAll)
            mouseClick(find(view, "mergeButton"))
            verify(!model.merge.multiSelectMode)
            tryCompare(model.history, "allCount", 6)
            tryVerify(() => fixture.listed(model))
            compare(find(view, "listCount").text, "6")
            compare(model.history.selectedIndex, 0)

            // The toggle itself leaves it too.
            mouseClick(find(view, "multiSelectToggle"))
            verify(model.merge.multiSelectMode)
            mouseClick(find(view, "multiSelectToggle"))
            verify(!model.merge.multiSelectMode)
        }

        function test_sidebarToggleSlidesTheSidebar() {
            const view = open(3)
            const slot = find(view, "sidebarSlot")
            const columns = find(view, "columns")
            compare(slot.width, 224)
            const widest = columns.width

            // It slides out over a short ease; the list takes the room.
            mouseClick(find(view, "sidebarToggle"))
            verify(!view.model.showSidebar)
            verify(slot.visible)
            tryCompare(slot, "visible", false)
            tryVerify(() => columns.width > widest)

            // And back, at its full width.
            mouseClick(find(view, "sidebarToggle"))
            verify(view.model.showSidebar)
            tryCompare(slot, "visible", true)
            tryCompare(slot, "width", 224)
            compare(find(view, "sidebar").width, 224)
            tryCompare(columns, "width", widest)
        }

        function test_sortMenuSetsTheOrder() {
            const view = open(3)
            const button = find(view, "sortMenu")
            compare(find(view, "sortLabel").text, "Newest first")
            mouseClick(button)
            tryCompare(button.menu, "opened", true)
            const entry = find(button.menu.contentItem, "sortEntry Oldest first")
            verify(entry)
            mouseClick(entry)
            tryCompare(button.menu, "visible", false)
            compare(find(view, "sortLabel").text, "Oldest first")
            compare(view.model.history.sortAscending, true)
        }

        function pickerOf(view) {
            return find(view, "dateButton").popup
        }

        function chooseQuickRange(view, name) {
            const popup = pickerOf(view)
            const row = find(popup.contentItem, "quickRange " + name)
            verify(row, name)
            mouseClick(row)
        }

        function test_datePresets_data() {
            return [
                { tag: "today", range: "Today", label: "Today" },
                { tag: "last 7 days", range: "Last 7 days", label: "Last 7 days" },
                { tag: "last 30 days", range: "Last 30 days", label: "Last 30 days" },
                { tag: "yesterday", range: "Yesterday", label: "Yesterday" },
            ]
        }
        function test_datePresets(data) {
            const view = open(4)
            const model = view.model
            const button = find(view, "dateButton")
            const label = find(view, "dateLabel")
            compare(label.text, "Any date")

            mouseClick(button)
            verify(model.filterBar.showDatePicker)
            const popup = pickerOf(view)
            tryCompare(popup, "opened", true)
            const picker = popup.contentItem
            compare(find(picker, "rangeTitle").text, "Any date")
            compare(find(picker, "rangeSubtitle").text, "All history · 4 items")
            verify(!find(picker, "applyButton").enabled)
            verify(!find(picker, "clearButton").enabled)
            compare(model.filterBar.datePicker.activeQuickRange, "Any date")

            chooseQuickRange(view, data.range)
            compare(model.filterBar.datePicker.activeQuickRange, data.range)
            // Nothing is written before Apply.
            verify(!model.history.hasDateRange)
            compare(label.text, "Any date")
            mouseClick(find(picker, "applyButton"))
            verify(!model.filterBar.showDatePicker)
            tryCompare(popup, "visible", false)
            verify(model.history.hasDateRange)
            compare(label.text, data.label)
            // Every clip is from a moment ago: only "Yesterday" hides them.
            tryVerify(() => fixture.listed(model))
            compare(model.history.items.count, data.range === "Yesterday" ? 0 : 4)

            // Opened again, the picker starts from the filter; Escape cancels.
            mouseClick(button)
            tryCompare(popup, "opened", true)
            compare(model.filterBar.datePicker.activeQuickRange, data.range)
            verify(find(popup.contentItem, "applyButton").enabled)
            chooseQuickRange(view, "Any date")
            keyClick(Qt.Key_Escape)
            tryCompare(popup, "visible", false)
            compare(label.text, data.label)

            // Clear, then Apply, removes the filter.
            mouseClick(button)
            tryCompare(popup, "opened", true)
            mouseClick(find(popup.contentItem, "clearButton"))
            keyClick(Qt.Key_Return)
            tryCompare(popup, "visible", false)
            verify(!model.history.hasDateRange)
            compare(label.text, "Any date")
            compare(model.history.items.count, 4)
        }

        function test_gridClicksMakeARange() {
            const view = open(2)
            mouseClick(find(view, "dateButton"))
            const popup = pickerOf(view)
            tryCompare(popup, "opened", true)
            const picker = popup.contentItem
            // Two days of last month's grid, both past.
            mouseClick(find(picker, "previousMonth"))
            wait(20)  // the month's old cells go
            mouseClick(find(picker, "day8"))
            compare(find(picker, "rangeSubtitle").text, "Pick an end date")
            mouseClick(find(picker, "day7"))
            verify(find(picker, "rangeSubtitle").text.startsWith("2 days · "))
            verify(find(picker, "day7").isSelected && find(picker, "day8").isSelected)
            // Next month's days are all after today: none can be picked.
            mouseClick(find(picker, "nextMonth"))
            mouseClick(find(picker, "nextMonth"))
            wait(20)
            verify(!find(picker, "day20").enabled)
        }
    }
}
