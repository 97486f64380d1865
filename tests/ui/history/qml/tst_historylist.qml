import QtQuick
import QtTest
import Quillbox.Clips
import Quillbox.Design
import Quillbox.History

Item {
    id: top
    width: 1280
    height: 800

    Component {
        id: clipTileComponent
        ClipTile {}
    }
    Component {
        id: windowComponent
        ModalWindowView {
            host: fixture.host
        }
    }

    TestCase {
        name: "HistoryList"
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

        function open(clips, secondsApart) {
            const model = fixture.window(clips, [], secondsApart || 1)
            const view = createTemporaryObject(windowComponent, top, { model: model })
            tryVerify(() => fixture.listed(model))
            // The rows it shows first are made, as a user sees them.
            tryVerify(() => !find(view, "historyList") || find(view, "historyList").rowsMade)
            return view
        }

        // Row i once the list has laid it out.
        function row(view, i) {
            const list = find(view, "list")
            tryVerify(() => list.itemAtIndex(i) !== null)
            return list.itemAtIndex(i)
        }

        function sectionTitles(list) {
            waitForRendering(list)
            const titles = []
            for (let i = 0; i < list.contentItem.children.length; ++i) {
                const child = list.contentItem.children[i]
                if (child.objectName.startsWith("section:") && child.visible && titles.indexOf(child.text) < 0)
                    titles.push(child.text)
            }
            return titles.sort()
        }

        // Once the history is listed (or found empty), the loading look is
        // gone and no longer asks the window to redraw.
        function test_theLoadingLookStopsOnceListed_data() {
            return [{ tag: "clips", clips: 5 }, { tag: "none", clips: 0 }]
        }
        function test_theLoadingLookStopsOnceListed(data) {
            const view = open(data.clips)
            const loading = find(view, "listLoading")
            verify(loading)
            tryVerify(() => !loading.visible && !loading.stepping)
            compare(loading.Accessible.name, "Loading history")
        }

        function test_scrollingToTheEndLoadsTheNextPage() {
            const view = open(75)
            const list = find(view, "list")
            tryCompare(list, "count", 30)
            verify(view.model.visibleItems.hasMore)
            // Each page comes as the end is in reach (the next one may follow
            // ahead of it).
            list.positionViewAtEnd()
            tryVerify(() => list.count >= 60)
            list.positionViewAtEnd()
            tryCompare(list, "count", 75)
            verify(!view.model.visibleItems.hasMore)
            // Nothing more to ask for at the end.
            list.positionViewAtEnd()
            wait(50)
            compare(list.count, 75)
            compare(view.model.visibleItems.count, 75)
        }

        // Scrolled down half a row at a time, the list has each next page
        // before it makes the last row of the pages before it.
        function test_theNextPageComesBeforeTheLastRowIsMade() {
            const view = open(120)
            const list = find(view, "list")
            tryVerify(() => list.count >= 30)
            let pages = 0
            let y = list.contentY
            while (list.count < 120 && y < list.contentHeight) {
                const before = list.count
                y += 31
                list.contentY = y
                wait(1)
                if (list.count > before) {
                    ++pages
                    verify(list.itemAtIndex(before - 1) === null, "row " + (before - 1) + " was made before the next page came")
                }
            }
            verify(pages >= 2, pages + " pages")
            compare(list.count, 120)
        }

        function test_aNewFilterStartsAgainAtThirty() {
            const view = open(75)
            const list = find(view, "list")
            list.positionViewAtEnd()
            tryVerify(() => list.count >= 60)
            view.model.history.searchQuery = "clip 1"
            tryVerify(() => list.count < 30 && list.count > 0)
            view.model.history.searchQuery = ""
            tryCompare(list, "count", 30)
        }

        function test_clipsOfDifferentDaysGetDaySections() {
            // Four clips a day apart: today, yesterday and two weekdays.
            const view = open(4, 86400)
            const list = find(view, "list")
            tryCompare(list, "count", 4)
            tryVerify(() => sectionTitles(list).length === 4)
            const titles = sectionTitles(list)
            compare(titles.length, 4)
            verify(titles.indexOf("Today") >= 0)
            verify(titles.indexOf("Yesterday") >= 0)
            // One run of clips of a day is one section.
            const same = open(5)
            tryCompare(find(same, "list"), "count", 5)
            tryVerify(() => sectionTitles(find(same, "list")).length > 0)
            compare(sectionTitles(find(same, "list")), ["Today"])
        }

        function test_rowsShowTheirCtrlDigitHintUpToNine() {
            const view = open(12)
            const list = find(view, "list")
            tryCompare(list, "count", 12)
            compare(row(view, 0).shortcutHint, "Ctrl+1")
            compare(find(row(view, 8), "shortcutHint").text, "Ctrl+9")
            compare(row(view, 9).shortcutHint, "")
            verify(!find(row(view, 9), "shortcutHint").visible)
        }

        function test_ctrlDigitPastesWithTheWindowLeftOpen_data() {
            return [
                { tag: "first", key: Qt.Key_1, clips: 12, pasted: "clip 0" },
                { tag: "third", key: Qt.Key_3, clips: 12, pasted: "clip 2" },
                { tag: "ninth", key: Qt.Key_9, clips: 12, pasted: "clip 8" },
                { tag: "beyond the list", key: Qt.Key_5, clips: 4, pasted: "" },
            ]
        }
        function test_ctrlDigitPastesWithTheWindowLeftOpen(data) {
            const view = open(data.clips)
            tryCompare(find(view, "list"), "count", data.clips)
            const selected = view.model.history.selectedItemId
            const closes = fixture.closes
            const pastes = fixture.pastesSent()
            const before = fixture.clipboardText()
            // From the search field too: it leaves Ctrl+digit to the window.
            tryCompare(find(view, "searchField"), "activeFocus", true)
            keyClick(data.key, Qt.ControlModifier)
            if (data.pasted === "") {
                wait(300)
                compare(fixture.clipboardText(), before)
                compare(fixture.pastesSent(), pastes)
            } else {
                compare(fixture.clipboardText(), data.pasted)
                tryVerify(() => fixture.pastesSent() === pastes + 1, 2000)
            }
            compare(fixture.closes, closes)
            compare(view.model.history.selectedItemId, selected)
        }

        function test_clickSelectsAndMergeModeTicks() {
            const view = open(6)
            const list = find(view, "list")
            tryCompare(list, "count", 6)
            mouseClick(row(view, 2))
            compare(view.model.history.selectedIndex, 2)
            verify(row(view, 2).highlighted)
            view.model.merge.multiSelectMode = true
            verify(!row(view, 2).highlighted)
            mouseClick(row(view, 1))
            mouseClick(row(view, 4), 10, 10, Qt.LeftButton, Qt.ShiftModifier)
            compare(view.model.merge.selectedForMerge.length, 4)
            verify(find(row(view, 3), "mergeCheck").visible)
            verify(row(view, 3).highlighted)
            // A plain tap unticks.
            mouseClick(row(view, 3))
            compare(view.model.merge.selectedForMerge.length, 3)
            compare(view.model.history.selectedIndex, 2)
        }

        // The shown entries of a menu, "-" for a divider.
        function menuEntries(menu) {
            const out = []
            for (let i = 0; i < menu.count; ++i) {
                const entry = menu.itemAt(i)
                if (entry.visible)
                    out.push(entry.text === undefined ? "-" : entry.text)
            }
            return out
        }
        function menuEntry(menu, text) {
            for (let i = 0; i < menu.count; ++i)
                if (menu.itemAt(i).text === text)
                    return menu.itemAt(i)
            return null
        }

        function test_theRowMenuOffersTheClipsEntriesAndPinsIt() {
            const view = open(3)
            const menu = find(view, "historyList").rowMenu
            mouseClick(row(view, 0), 20, 20, Qt.RightButton)
            tryCompare(menu, "opened", true)
            const target = view.model.rowMenu.targetAppName
            const paste = target === "" ? [] : ["Paste", "Paste to " + target, "-"]
            compare(menuEntries(menu), ["Copy", "-"].concat(paste, ["Edit", "Save as Snippet", "Transform", "-",
                                                                    "Pin", "Set Expiry", "Delete"]))
            verify(menuEntry(menu, "Save as Snippet").enabled)
            verify(menuEntry(menu, "Delete").enabled)

            mouseClick(menuEntry(menu, "Pin"))
            tryCompare(menu, "visible", false)
            tryVerify(() => row(view, 0).isPinned)
            mouseClick(row(view, 0), 20, 20, Qt.RightButton)
            tryCompare(menu, "opened", true)
            verify(menuEntry(menu, "Unpin").visible)
            verify(!menuEntry(menu, "Delete").enabled)
            menu.close()
            tryCompare(menu, "visible", false)
        }

        // Items, popups and other objects under `obj` by objectName.
        function findObject(obj, name) {
            if (obj.objectName === name)
                return obj
            const kids = obj.data || []
            for (let i = 0; i < kids.length; ++i) {
                const found = findObject(kids[i], name)
                if (found)
                    return found
            }
            return null
        }
        function chooseFromRowMenu(view, index, text) {
            const menu = find(view, "historyList").rowMenu
            mouseClick(row(view, index), 20, 20, Qt.RightButton)
            tryCompare(menu, "opened", true)
            const entry = menuEntry(menu, text)
            verify(entry.visible && entry.enabled, text)
            // The entries are laid out before one is clicked.
            waitForRendering(entry)
            mouseClick(entry)
            tryCompare(menu, "visible", false)
        }

        function test_saveAsSnippetOpensTheEditorOnTheRowsClip() {
            const view = open(3)
            const selected = view.model.history.selectedItemId
            // The row clicked, not the selected clip.
            chooseFromRowMenu(view, 1, "Save as Snippet")
            const sheet = findObject(view, "clipSnippetEditor")
            tryCompare(sheet, "visible", true)
            compare(sheet.editor.content, "clip 1")
            verify(view.model.sheetOpen)
            sheet.editor.cancel()
            tryCompare(sheet, "visible", false)
            verify(view.model.sheets.openSheet !== HistoryStates.SnippetEditor)
            verify(!view.model.sheetOpen)
            compare(view.model.snippetCount, 0)

            // Another row's text the next time; saving stores the snippet.
            chooseFromRowMenu(view, 2, "Save as Snippet")
            tryCompare(sheet, "visible", true)
            compare(sheet.editor.content, "clip 2")
            sheet.editor.title = "Second"
            verify(sheet.editor.save())
            tryCompare(sheet, "visible", false)
            tryCompare(view.model, "snippetCount", 1)
            compare(view.model.history.selectedItemId, selected)
        }

        function test_extractTextOpensTheImageTextSheetOnTheRowsClip() {
            const model = fixture.window(2)
            const imageId = fixture.addImage(model, "Invoice 42 due Friday")
            const view = createTemporaryObject(windowComponent, top, { model: model })
            tryVerify(() => fixture.listed(model))
            tryCompare(find(view, "list"), "count", 3)
            // The image is the newest clip; select another one first.
            mouseClick(row(view, 1))
            verify(model.history.selectedItemId !== imageId)
            const menu = find(view, "historyList").rowMenu
            mouseClick(row(view, 1), 20, 20, Qt.RightButton)
            tryCompare(menu, "opened", true)
            verify(!menuEntry(menu, "Extract Text from Image").visible)
            menu.close()
            tryCompare(menu, "visible", false)

            chooseFromRowMenu(view, 0, "Extract Text from Image")
            const sheet = findObject(view, "rowOcrSheet")
            tryCompare(sheet, "visible", true)
            compare(sheet.clipId, imageId)
            const loader = find(sheet.contentItem, "sheetLoader")
            tryVerify(() => loader.item !== null)
            compare(loader.item.clipId, imageId)
            tryCompare(find(loader.item, "editor"), "text", "Invoice 42 due Friday")

            // "Save as new item": the sheet closes and the text is a clip of its own.
            mouseClick(find(loader.item, "save"))
            tryCompare(sheet, "visible", false)
            compare(model.sheets.ocrItemId, "")
            tryCompare(find(view, "list"), "count", 4)
            // The newest, from the image's app.
            tryCompare(row(view, 0), "title", "Invoice 42 due Friday")
            compare(row(view, 0).sourceAppName, "Viewer")
        }

        // A secret's tile shows its kind's symbol, not only the tile's fill.
        function test_aSecretsTileShowsItsSymbol_data() {
            return [
                { tag: "API key", text: "sk_live_4eC39HqLyjWDarjtT1zdp7dc", detector: "apiKey" },
                { tag: "private key", text: "-----BEGIN OPENSSH PRIVATE KEY-----\nb3BlbnNzaC1rZXktdjEAAAAA\n"
                                            + "-----END OPENSSH PRIVATE KEY-----", detector: "privateKey" },
                { tag: "JWT", text: "eyJhbGciOiJIUzI1NiIsInR5cCI6IkpXVCJ9.eyJzdWIiOiIxMjM0NTY3ODkwIn0."
                                    + "dozjgNryP4J3jVmNHl0w5N_XgL0n3I9PlFUP0THsR8U", detector: "jwt" },
                { tag: "one-time code", text: "482913", detector: "oneTimeCode" },
                { tag: "card number", text: "4242 4242 4242 4242", detector: "creditCard" },
            ]
        }
        function test_aSecretsTileShowsItsSymbol(data) {
            const view = createTemporaryObject(windowComponent, top, { model: fixture.windowOf([data.text]) })
            tryVerify(() => fixture.listed(view.model))
            const tile = find(row(view, 0), "tile")
            verify(tile)
            tryCompare(tile, "tileStyle", ClipListModel.Detector)
            compare(tile.detector, data.detector)
            waitForRendering(view)
            // The window as drawn; the tile's fill by the middle of its top
            // edge, its symbol in the middle half.
            const image = grabImage(view)
            const at = tile.mapToItem(view, 0, 0)
            const fill = image.pixel(Math.floor(at.x + tile.width / 2), Math.floor(at.y + 2))
            let drawn = 0
            for (let x = Math.floor(at.x + tile.width / 4); x < at.x + tile.width * 3 / 4; ++x)
                for (let y = Math.floor(at.y + tile.height / 4); y < at.y + tile.height * 3 / 4; ++y)
                    if (!Qt.colorEqual(image.pixel(x, y), fill))
                        ++drawn
            verify(drawn > 20, data.detector + ": " + drawn + " pixels of the symbol")
        }

        // Each tile style shows its own part and no other.
        function test_eachTileStyleShowsItsOwnPart_data() {
            return [
                { tag: "swatch", style: ClipListModel.Swatch, part: "swatch" },
                { tag: "thumbnail", style: ClipListModel.Thumbnail, part: "thumbnail" },
                { tag: "detector", style: ClipListModel.Detector, part: "detectorTile" },
                { tag: "type", style: ClipListModel.Type, part: "typeTile" },
            ]
        }
        function test_eachTileStyleShowsItsOwnPart(data) {
            const tile = createTemporaryObject(clipTileComponent, top, { tileStyle: data.style })
            for (const part of ["swatch", "thumbnail", "detectorTile", "typeTile"])
                compare(find(tile, part).visible, part === data.part, part)
        }

        // The thumbnail tile is rounded like a swatch, on the field colour
        // until its picture is made; the pickers' tile has no fill.
        function test_aThumbnailSitsOnTheFieldColour() {
            const model = fixture.window(1)
            fixture.addImage(model, "", "#FF0000")
            const view = createTemporaryObject(windowComponent, top, { model: model })
            tryVerify(() => fixture.listed(model))
            const tile = find(row(view, 0), "tile")
            tryCompare(tile, "tileStyle", ClipListModel.Thumbnail)
            const back = find(tile, "thumbnail")
            verify(back.visible)
            verify(Qt.colorEqual(back.color, QB.field), String(back.color))
            compare(back.radius, tile.radius)
            compare(find(tile, "thumbnailPicture").radius, tile.radius)
            const plain = createTemporaryObject(clipTileComponent, top, { tileStyle: ClipListModel.Thumbnail })
            verify(Qt.colorEqual(find(plain, "thumbnail").color, "transparent"))
        }

        // An image's thumbnail keeps inside the tile's rounded corners.
        function test_aThumbnailHasRoundedCorners() {
            const model = fixture.window(1)
            fixture.addImage(model, "", "#FF0000")
            const view = createTemporaryObject(windowComponent, top, { model: model })
            tryVerify(() => fixture.listed(model))
            const tile = find(row(view, 0), "tile")
            tryCompare(tile, "tileStyle", ClipListModel.Thumbnail)
            const at = tile.mapToItem(view, 0, 0)
            const red = (pixel) => pixel.r > 0.9 && pixel.g < 0.1 && pixel.b < 0.1
            // Drawn once the thumbnail is made.
            tryVerify(() => red(grabImage(view).pixel(Math.floor(at.x + tile.width / 2), Math.floor(at.y + tile.height / 2))))
            const image = grabImage(view)
            const corners = [[1, 1], [tile.width - 2, 1], [1, tile.height - 2], [tile.width - 2, tile.height - 2]]
            for (const [x, y] of corners)
                verify(!red(image.pixel(Math.floor(at.x + x), Math.floor(at.y + y))), "the picture shows at " + x + ", " + y)
        }
    }
}
