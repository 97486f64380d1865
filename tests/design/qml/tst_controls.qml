import QtQuick
import QtTest
import Quillbox.Design
import Quillbox.Gallery

// The shared controls as the gallery shows them, in both families and both
// appearances: sizes, shapes, colours and states.
Item {
    id: stage
    width: 1240
    height: 1100

    Component {
        id: galleryComponent
        GalleryContent { width: 1240 }
    }

    Component {
        id: ringedPair
        Row {
            spacing: 10
            property alias first: first
            property alias second: second
            QBButton {
                id: first
                text: "First"
                focusPolicy: Qt.StrongFocus
                QBFocusRing { shown: first.visualFocus }
            }
            QBButton {
                id: second
                text: "Second"
                focusPolicy: Qt.StrongFocus
                QBFocusRing { shown: second.visualFocus }
            }
        }
    }

    TestCase {
        id: tc
        name: "Controls"
        when: windowShown

        property var gallery

        function named(name) {
            const item = findChild(gallery, name)
            verify(item, "no control named " + name)
            return item
        }
        function sameColor(actual, expected, what) {
            verify(Qt.colorEqual(actual, expected), what + ": " + actual + " is not " + expected)
        }
        function show(theme, dark) {
            Gallery.themeId = theme
            Gallery.dark = dark
            gallery = createTemporaryObject(galleryComponent, stage)
            verify(gallery)
            waitForRendering(gallery)
        }

        function cleanup() {
            Gallery.themeId = "classic"
            Gallery.dark = false
        }

        function test_gallery_data() {
            return [
                { tag: "classic light", theme: "classic", dark: false, accent: "#1f66d1", onAccent: "#ffffff",
                  win: "#f6f5f2", raised: "#fffefc", line2: "#d4d0c9", keycap: "#f3f1ed", red: "#c23a2e", well: "#0a000000" },
                { tag: "classic dark", theme: "classic", dark: true, accent: "#4d9bff", onAccent: "#0a1a33",
                  win: "#1e1d1c", raised: "#2b2a28", line2: "#43403c", keycap: "#2f2e2b", red: "#f08a7f", well: "#08ffffff" },
                { tag: "playful light", theme: "playful", dark: false, accent: "#ff6b5b", onAccent: "#1e1a26",
                  win: "#fff8ef", raised: "#ffffff", line2: "#e8d6c2", keycap: "#fff3e3", red: "#d93a3a", well: "#0d2b2238" },
                { tag: "playful dark", theme: "playful", dark: true, accent: "#ff7a6b", onAccent: "#1e1a26",
                  win: "#1e1a26", raised: "#282231", line2: "#4a4058", keycap: "#322b3d", red: "#ff7a7a", well: "#0df4eef8" },
            ]
        }

        function test_gallery(data) {
            show(data.theme, data.dark)
            const playful = data.theme === "playful"
            compare(QB.playful, playful)
            compare(QB.dark, data.dark)
            sameColor(QB.well, data.well, "well")

            // Keycaps: a single character is square, longer labels widen.
            const k = named("keycapK")
            compare(k.height, 18)
            compare(k.width, Math.max(18, k.children[0].implicitWidth + 10))
            fuzzyCompare(k.width, 18, 0.5)
            compare(k.radius, playful ? 6 : 4)
            compare(k.border.width, 1)
            sameColor(k.color, data.keycap, "keycap face")
            sameColor(k.border.color, data.line2, "keycap border")
            const ctrl = named("keycapCtrl")
            verify(ctrl.width > 18)
            compare(ctrl.width, ctrl.children[0].implicitWidth + 10)
            const keys = named("keysRow")
            compare(keys.spacing, 3)
            compare(keys.height, 18)
            compare(named("hintEmpty").children[0].width, 0)

            // Buttons: four kinds.
            const primary = named("buttonPrimary")
            compare(primary.height, 32)
            compare(primary.background.radius, playful ? 16 : 6)
            sameColor(primary.background.color, data.accent, "primary fill")
            sameColor(primary.fg, data.onAccent, "primary text")
            compare(primary.background.border.width, 0)
            compare(primary.font.family, playful ? "Fredoka" : Qt.application.font.family)
            const secondary = named("buttonSecondary")
            sameColor(secondary.background.color, data.raised, "secondary fill")
            sameColor(secondary.background.border.color, data.line2, "secondary border")
            compare(secondary.background.border.width, playful ? 1.5 : 1)
            compare(secondary.width, secondary.contentItem.implicitWidth + 2 * secondary.hPadding)
            const ghost = named("buttonGhost")
            compare(ghost.background.color.a, 0)
            compare(ghost.background.border.width, 0)
            sameColor(named("buttonDestructive").fg, data.red, "destructive text")
            const full = named("buttonFull")
            compare(full.width, 300)
            const label = full.contentItem.children[0]
            fuzzyCompare(label.x + label.width / 2, full.contentItem.width / 2, 1)

            // Icon buttons: active ignores the tint.
            const active = named("iconActive")
            compare(active.width, 28); compare(active.height, 28)
            sameColor(active.contentItem.color, QB.accentText, "active symbol")
            sameColor(active.background.color, QB.accentSoft, "active fill")
            sameColor(active.background.border.color, QB.accentLine, "active border")
            compare(active.background.radius, playful ? 10 : 6)
            compare(named("iconPlain").background.color.a, 0)
            sameColor(named("iconTinted").contentItem.color, QB.yellow, "tint")

            // Badges, tiles and tags.
            const badge = named("badge_code")
            compare(badge.height, 22)
            compare(badge.radius, playful ? 11 : 6)
            sameColor(badge.color, QB.look.kindBg("code"), "badge fill")
            compare(named("badgeJson").children[0].children[1].text, "JSON")
            compare(named("badge_file").children[0].children[1].text, "File")
            compare(named("tileSmall").radius, named("tileLarge").radius)
            compare(named("tileLarge").radius, playful ? 10 : 6)
            compare(named("tileLarge").width, 44)
            const tag = named("tagWork")
            compare(tag.height, 18)
            compare(tag.radius, 9)
            verify(!named("tagWork").children[0].children[1].visible)
            verify(named("tagRemovable").children[0].children[1].visible)

            // Toggle: knob at the end of an accent track when on.
            const on = named("toggleOn"), off = named("toggleOff")
            const onTrack = findChild(on, "track"), offTrack = findChild(off, "track")
            compare(onTrack.width, 32); compare(onTrack.height, 18)
            tryCompare(findChild(on, "knob"), "x", 16)
            compare(findChild(off, "knob").x, 2)
            sameColor(onTrack.color, data.accent, "track on")
            sameColor(offTrack.color, data.line2, "track off")
            sameColor(findChild(on, "knob").color, "#fffefc", "knob")

            // Segmented control.
            const seg = named("segmented")
            compare(seg.height, 26)
            compare(seg.radius, playful ? 13 : 7)
            const light = findChild(seg, "segment1")
            compare(light.height, 22)
            compare(light.radius, playful ? 11 : 5)
            verify(light.selected)
            verify(!findChild(seg, "segment0").selected)
            compare(findChild(seg, "segment0").color.a, 0)
            compare(light.x - findChild(seg, "segment0").x - findChild(seg, "segment0").width, 2)
            const none = named("segmentedNone")
            for (let i = 0; i < 3; ++i)
                verify(!findChild(none, "segment" + i).selected)

            // Sidebar.
            const all = named("sideAll")
            compare(all.height, playful ? 30 : 28)
            compare(all.background.radius, playful ? 15 : 6)
            sameColor(all.background.color, QB.accentSoft, "selected row")
            sameColor(findChild(all, "title").color, QB.accentText, "selected title")
            compare(findChild(all, "count").text, "1284")
            compare(findChild(named("sidePinned"), "count").text, "0")
            verify(!findChild(named("sideSnippets"), "count").visible)
            verify(findChild(named("sideLong"), "title").truncated)
            compare(named("sideHeader").height, 22)
            compare(named("sideHeader").width, all.width)

            // Search fields: keycap while empty, clear button with text.
            const empty = named("searchEmpty")
            compare(empty.height, 30)
            verify(findChild(empty, "searchKeycap").visible)
            verify(!findChild(empty, "searchClear").visible)
            compare(empty.children[0].radius, playful ? 15 : 8)
            compare(empty.children[0].border.width, playful ? 1.5 : 0)
            const withText = named("searchText")
            verify(findChild(withText, "searchClear").visible)
            verify(!findChild(withText, "searchKeycap").visible)
            compare(withText.children[0].radius, playful ? 15 : 6)
            verify(!findChild(named("searchPlain"), "searchKeycap").visible)

            // Flow layout and highlights.
            const flow = named("flow")
            const chips = []
            for (let i = 0; i < flow.children.length; ++i)
                if (flow.children[i].tag !== undefined)
                    chips.push(flow.children[i])
            compare(chips.length, 9)
            verify(chips[chips.length - 1].y > 0)  // wrapped onto another row
            for (let j = 0; j < chips.length; ++j)
                verify(chips[j].x + chips[j].width <= flow.width || chips[j].x === 0)
            verify(named("highlighted").highlighted)

            // Groups and rows.
            const group = named("group")
            const header = findChild(group, "header"), box = findChild(group, "box")
            verify(header.visible)
            compare(box.y, header.height + 8)
            compare(box.radius, playful ? 16 : 10)
            compare(box.border.width, playful ? 1.5 : 1)
            compare(box.width, group.width)
            compare(box.height, named("rowToggle").height + 1 + named("rowPlain").height + 1
                    + box.children[0].children[4].height)
            compare(named("rowPlain").height, 28 + 22)
            verify(findChild(named("rowToggle"), "subtitle").lineCount >= 2)
            const bare = named("groupBare")
            verify(!findChild(bare, "header").visible)
            compare(findChild(bare, "box").y, 0)
            compare(bare.height, findChild(bare, "box").height)
            compare(named("divider0").children[0].x, 0)
            compare(findChild(named("bottomBar"), "rule").height, playful ? 1.5 : 1)
            compare(named("hairlineVertical").width, 1)
            compare(named("hairlineVertical").height, 24)

            // Fields.
            const focused = named("fieldFocused")
            compare(focused.height, 28)
            sameColor(focused.background.border.color, data.accent, "focused border")
            compare(focused.background.border.width, 2)
            compare(focused.background.radius, playful ? 10 : 6)
            const mono = named("fieldMono")
            sameColor(mono.background.border.color, data.line2, "resting border")
            compare(mono.background.border.width, playful ? 1.5 : 1)
            verify(mono.font.family !== focused.font.family)
            const menu = named("menuField")
            compare(menu.width, 180); compare(menu.height, 28)
            const chevron = findChild(menu, "chevron")
            compare(chevron.x + chevron.width, menu.width - 10)
            sameColor(findChild(named("menuDimmed"), "title").color, QB.text3, "dimmed title")
            sameColor(findChild(menu, "title").color, QB.text, "menu title")
            verify(findChild(named("menuDimmed"), "title").truncated)

            // Sheet header and logo.
            const sheet = named("sheetHeader")
            const close = findChild(sheet, "close")
            verify(close.visible)
            compare(close.width, 28); compare(close.height, 28)
            compare(findChild(sheet, "tile").radius, playful ? 10 : 6)
            compare(findChild(sheet, "tile").width, 30)
            verify(!findChild(named("sheetHeaderPlain"), "close").visible)
            compare(named("logo22").width, 22)
            compare(named("logo22").height, 22)

            // What reaches the screen is painted in the family's window colour.
            const image = grabImage(gallery)
            verify(image.width > 0)
            sameColor(image.pixel(2, 2), data.win, "painted window")
        }

        function test_focusRingFollowsTheKeyboard() {
            show("classic", false)
            const pair = createTemporaryObject(ringedPair, stage, { y: 1060 })
            const ring1 = findChild(pair.first, "focusRing")
            const ring2 = findChild(pair.second, "focusRing")
            verify(ring1 && ring2)
            verify(!ring1.visible && !ring2.visible)
            pair.first.forceActiveFocus(Qt.TabFocusReason)
            verify(ring1.visible)
            verify(!ring2.visible)
            keyClick(Qt.Key_Tab)
            verify(pair.second.activeFocus)
            verify(!ring1.visible)
            verify(ring2.visible)
            // The ring lies outside the control, in the accent.
            compare(ring2.width, pair.second.width + 6)
            sameColor(ring2.border.color, QB.accent, "ring")
            // A click focuses without a ring.
            mouseClick(pair.first)
            verify(pair.first.activeFocus)
            verify(!ring1.visible)
        }

        function test_toggleFlipsOnlyFromTheSwitch() {
            show("classic", false)
            const toggle = named("toggleOff")
            const spy = createTemporaryQmlObject("import QtTest; SignalSpy { signalName: 'toggled' }", tc)
            spy.target = toggle
            mouseClick(toggle.children[0].children[0])  // the label
            compare(toggle.checked, false)
            compare(spy.count, 0)
            mouseClick(findChild(toggle, "track"))
            compare(spy.count, 1)
            compare(spy.signalArguments[0][0], true)
            compare(toggle.checked, true)  // the gallery stores it
            tryCompare(findChild(toggle, "knob"), "x", 16)
        }

        function test_segmentSelection() {
            show("playful", false)
            const none = named("segmentedNone")
            const spy = createTemporaryQmlObject("import QtTest; SignalSpy { signalName: 'activated' }", tc)
            spy.target = none
            mouseClick(findChild(none, "segment2"))
            compare(spy.count, 1)
            compare(spy.signalArguments[0][0], 30)
            compare(none.selection, 30)
            verify(findChild(none, "segment2").selected)
            verify(!findChild(none, "segment0").selected)
            compare(findChild(none, "segment2").children[0].font.weight, Font.DemiBold)
            compare(findChild(none, "segment0").children[0].font.weight, Font.Medium)
        }

        function test_searchFieldSwapsKeycapAndClearButton() {
            show("classic", false)
            const field = named("searchEmpty")
            const submitted = createTemporaryQmlObject("import QtTest; SignalSpy { signalName: 'submitted' }", tc)
            submitted.target = field
            mouseClick(findChild(field, "searchInput"))
            keyClick(Qt.Key_A)
            compare(field.text, "a")
            verify(findChild(field, "searchClear").visible)
            verify(!findChild(field, "searchKeycap").visible)
            keyClick(Qt.Key_Return)
            compare(submitted.count, 1)
            mouseClick(findChild(field, "searchClear"))
            compare(field.text, "")
            verify(findChild(field, "searchKeycap").visible)
        }

        function test_hoverHighlights_data() {
            return [
                { tag: "classic", theme: "classic", iconHover: "#edebe7" },
                { tag: "playful", theme: "playful", iconHover: "#0d2b2238" },
            ]
        }
        function test_hoverHighlights(data) {
            show(data.theme, false)
            const row = named("sidePinned")
            compare(row.background.color.a, 0)
            mouseMove(row, 20, row.height / 2)
            tryVerify(() => row.hovered)
            sameColor(row.background.color, QB.well, "hovered row")
            const selected = named("sideAll")
            mouseMove(selected, 20, selected.height / 2)
            tryVerify(() => selected.hovered)
            sameColor(selected.background.color, QB.accentSoft, "hovered selected row")
            const icon = named("iconPlain")
            mouseMove(icon, 5, 5)
            tryVerify(() => icon.hovered)
            sameColor(icon.background.color, data.iconHover, "hovered icon button")
            const activeIcon = named("iconActive")
            mouseMove(activeIcon, 5, 5)
            tryVerify(() => activeIcon.hovered)
            sameColor(activeIcon.background.color, QB.accentSoft, "hovered active icon button")
            mouseMove(stage, 1, stage.height - 1)
        }

        function test_clicksReachTheCaller() {
            show("classic", false)
            mouseClick(findChild(named("sheetHeader"), "close"))
            compare(gallery.lastAction, "close")
            mouseClick(named("tagRemovable").children[0].children[1])
            compare(gallery.lastAction, "remove receipts")
            mouseClick(named("buttonPrimary"))
            compare(gallery.lastAction, "paste")
            // The empty space between a sidebar title and its count is part of the row.
            const row = named("sidePinned")
            const spy = createTemporaryQmlObject("import QtTest; SignalSpy { signalName: 'clicked' }", tc)
            spy.target = row
            mouseClick(row, row.width - 40, row.height / 2)
            compare(spy.count, 1)
        }

        function test_codeColoursFollowTheAppearanceOnly_data() {
            return [
                { tag: "classic light", theme: "classic", dark: false, keyword: "#b4256a", comment: "#667a61" },
                { tag: "playful light", theme: "playful", dark: false, keyword: "#b4256a", comment: "#667a61" },
                { tag: "playful dark", theme: "playful", dark: true, keyword: "#ff7ab2", comment: "#839b7d" },
            ]
        }
        function test_codeColoursFollowTheAppearanceOnly(data) {
            Gallery.themeId = data.theme
            Gallery.dark = data.dark
            sameColor(QB.look.codeColor("keyword"), data.keyword, "keyword")
            sameColor(QB.look.codeColor("comment"), data.comment, "comment")
        }

        function test_tagPillsFollowTheStoredColour() {
            show("classic", false)
            const pill = named("tagWork")
            sameColor(pill.color, "#e4ecf9", "no colour: blue")
            testHooks.setTagColor("WORK", "mint")
            sameColor(pill.color, "#e3f1e6", "mint: green")
            sameColor(pill.children[0].children[0].color, "#2e8049", "mint name")
        }

        function test_aNewAccentReachesEveryBinding() {
            show("classic", false)
            const primary = named("buttonPrimary")
            sameColor(primary.background.color, "#1f66d1", "quill")
            testHooks.setAccent("rose")
            sameColor(primary.background.color, "#c73a5a", "rose")
            sameColor(named("sideAll").background.color, "#fbe4ea", "rose soft")
            Gallery.themeId = "playful"
            sameColor(primary.background.color, "#ff6b5b", "playful ignores the accent")
            testHooks.setAccent("quill")
        }

        function test_menuFieldOpensItsEntries() {
            show("playful", false)
            const field = named("menuField")
            mouseClick(field)
            tryVerify(() => field.menu.opened)
            compare(field.menu.count, 2)
            const spy = createTemporaryQmlObject("import QtTest; SignalSpy { signalName: 'triggered' }", tc)
            spy.target = field.menu.itemAt(1)
            mouseClick(field.menu.itemAt(1))
            compare(spy.count, 1)
            tryVerify(() => !field.menu.opened)
        }

        function test_controlsAnswerTheKeyboard_data() {
            return [
                { tag: "switch: Space flips it", name: "toggleOff", keys: [Qt.Key_Space], property: "checked", value: true },
                { tag: "switch: twice back", name: "toggleOff", keys: [Qt.Key_Space, Qt.Key_Space], property: "checked", value: false },
                { tag: "segments: Right", name: "segmented", keys: [Qt.Key_Right], property: "selection", value: "dark" },
                { tag: "segments: Left", name: "segmented", keys: [Qt.Key_Left], property: "selection", value: "system" },
                { tag: "segments: stops at the end", name: "segmented", keys: [Qt.Key_Right, Qt.Key_Right], property: "selection", value: "dark" },
                { tag: "segments: none chosen", name: "segmentedNone", keys: [Qt.Key_Right], property: "selection", value: 1 },
            ]
        }

        function test_controlsAnswerTheKeyboard(data) {
            show("classic", false)
            const control = named(data.name)
            control.forceActiveFocus(Qt.TabFocusReason)
            verify(control.activeFocus)
            verify(findChild(control, "focusRing").visible)
            for (const k of data.keys)
                keyClick(k)
            compare(control[data.property], data.value)
            verify(control.activeFocus)
        }

        function test_menuFieldOpensFromTheKeyboard_data() {
            return [
                { tag: "Space", key: Qt.Key_Space },
                { tag: "Return", key: Qt.Key_Return },
                { tag: "Down", key: Qt.Key_Down },
            ]
        }

        function test_menuFieldOpensFromTheKeyboard(data) {
            show("classic", false)
            const field = named("menuField")
            field.forceActiveFocus(Qt.TabFocusReason)
            verify(findChild(field, "focusRing").visible)
            keyClick(data.key)
            tryVerify(() => field.menu.opened)
            verify(!field.activeFocus)
            // On its first entry, lit: one Down reaches the second.
            tryCompare(field.menu, "currentIndex", 0)
            const spy = createTemporaryQmlObject("import QtTest; SignalSpy { signalName: 'triggered' }", tc)
            spy.target = field.menu.itemAt(1)
            keyClick(Qt.Key_Down)
            keyClick(Qt.Key_Return)
            compare(spy.count, 1)
            tryVerify(() => !field.menu.visible)
            // The focus is back on the field: a key opens the menu again.
            verify(field.activeFocus)
            keyClick(Qt.Key_Space)
            tryVerify(() => field.menu.opened)
            keyClick(Qt.Key_Escape)
            tryVerify(() => !field.menu.visible)
            verify(field.activeFocus)
        }

        function test_familyPickerSwitchesTheTheme() {
            show("classic", false)
            mouseClick(findChild(named("familyPicker"), "segment1"))
            compare(Gallery.themeId, "playful")
            compare(QB.playful, true)
            mouseClick(findChild(named("appearancePicker"), "segment1"))
            compare(QB.dark, true)
            sameColor(QB.win, "#1e1a26", "playful dark window")
        }
    }

    Component {
        id: boundControls
        Column {
            property bool enabledSetting: false
            property string mode: "a"
            QBToggle { objectName: "toggle"; checked: parent.enabledSetting }
            QBSegmented { objectName: "segmented"; options: [["a", "A"], ["b", "B"]]; selection: parent.mode }
        }
    }

    TestCase {
        name: "Bindings"
        when: windowShown

        // Clicks ask the caller; the caller's bindings keep driving the state.
        function test_clicksLeaveTheCallersBindingsIntact() {
            const c = createTemporaryObject(boundControls, stage)
            const toggle = findChild(c, "toggle"), segmented = findChild(c, "segmented")
            mouseClick(findChild(toggle, "track"))
            compare(toggle.checked, false)
            mouseClick(findChild(segmented, "segment1"))
            compare(segmented.selection, "a")
            c.enabledSetting = true
            c.mode = "b"
            compare(toggle.checked, true)
            verify(findChild(segmented, "segment1").selected)
        }
    }

    Component {
        id: rootComponent
        QBThemeRoot {
            width: 100
            height: 100
            Rectangle { property int serial: Math.random() * 1e9 }
        }
    }

    TestCase {
        name: "ThemeRoot"
        when: windowShown

        function cleanup() { Gallery.themeId = "classic" }

        function test_rebuildsOnAThemeChangeOnly() {
            Gallery.themeId = "classic"
            const root = createTemporaryObject(rootComponent, stage)
            verify(root.item)
            const first = root.item
            const key = QB.themeKey
            compare(key.split("#")[0], "classic")
            Gallery.themeId = "classic"
            compare(root.item, first)
            Gallery.themeId = "playful"
            compare(QB.themeKey.split("#")[0], "playful")
            verify(root.item !== first)
            verify(root.item)
            compare(root.item.width, 100)
        }
    }

    Component {
        id: tippedButton
        Item {
            width: 200
            height: 60
            property alias button: button
            property alias tip: tip
            QBButton {
                id: button
                x: 40
                y: 20
                text: "Transform"
                hoverEnabled: true
                QBToolTip {
                    id: tip
                    shown: button.hovered
                    delay: 50
                    text: "Pick a transform"
                }
            }
        }
    }

    TestCase {
        name: "ToolTip"
        when: windowShown

        function cleanup() {
            Gallery.themeId = "classic"
            Gallery.dark = false
        }

        function test_drawnInTheLook_data() {
            return [
                { tag: "classic light", theme: "classic", dark: false },
                { tag: "classic dark", theme: "classic", dark: true },
                { tag: "playful light", theme: "playful", dark: false },
                { tag: "playful dark", theme: "playful", dark: true },
            ]
        }
        function test_drawnInTheLook(data) {
            Gallery.themeId = data.theme
            Gallery.dark = data.dark
            const c = createTemporaryObject(tippedButton, stage, { y: 1000 })
            mouseMove(c.button, 10, 10)
            tryVerify(() => c.tip.opened)
            verify(Qt.colorEqual(c.tip.background.color, QB.raised), c.tip.background.color + " is not " + QB.raised)
            verify(Qt.colorEqual(c.tip.background.border.color, QB.line2))
            verify(Qt.colorEqual(c.tip.contentItem.color, QB.text))
            compare(c.tip.contentItem.text, "Pick a transform")
            mouseMove(stage, 1, 1)
            tryVerify(() => !c.tip.visible)
        }

        // A click on its control puts the tip away until the pointer leaves.
        function test_aPressPutsItAway() {
            const c = createTemporaryObject(tippedButton, stage, { y: 1000 })
            mouseMove(c.button, 10, 10)
            tryVerify(() => c.tip.opened)
            mouseClick(c.button, 10, 10)
            tryVerify(() => !c.tip.visible)
            wait(200)
            verify(!c.tip.visible)
            mouseMove(stage, 1, 1)
            tryVerify(() => !c.button.hovered)
            mouseMove(c.button, 12, 12)
            tryVerify(() => c.tip.opened)
        }

        // What the control opened keeps it away, also after it closed.
        function test_suppressedKeepsItAway() {
            const c = createTemporaryObject(tippedButton, stage, { y: 1000 })
            mouseMove(c.button, 10, 10)
            tryVerify(() => c.tip.opened)
            c.tip.suppressed = true
            tryVerify(() => !c.tip.visible)
            c.tip.suppressed = false
            wait(200)
            verify(!c.tip.visible)
        }
    }

    Component {
        id: longField
        QBTextField {
            width: 160
            elide: Text.ElideRight
            text: "Lemonade with an uncommonly long name for a theme"
        }
    }

    TestCase {
        name: "TextField"
        when: windowShown

        // A long text shows from its start, elided, until the field is focused.
        function test_longTextIsElidedWhileIdle() {
            const field = createTemporaryObject(longField, stage, { y: 1000 })
            const elided = findChild(field, "elidedText")
            verify(elided)
            verify(field.showsElided)
            verify(elided.visible)
            verify(elided.truncated)
            verify(Qt.colorEqual(field.color, "transparent"))
            field.forceActiveFocus()
            verify(!elided.visible)
            verify(Qt.colorEqual(field.color, QB.text))
            field.focus = false
            field.text = "Short"
            verify(!elided.visible)
            verify(Qt.colorEqual(field.color, QB.text))
        }
    }

    // A symbol and a focus ring that were made hidden (inside a hidden part,
    // or with no ring to show) and are shown later.
    Component {
        id: hiddenParts
        Rectangle {
            width: 120
            height: 60
            color: "white"
            property alias holder: holder
            property alias symbol: symbol
            property alias ring: ring
            Item {
                id: holder
                anchors.fill: parent
                visible: false
                QBSymbol {
                    id: symbol
                    x: 10
                    y: 10
                    width: 40
                    height: 40
                    size: 40
                    symbol: "xmark.circle.fill"
                    color: "#ff0000"
                }
            }
            Item {
                x: 75
                y: 15
                width: 30
                height: 30
                QBFocusRing {
                    id: ring
                }
            }
        }
    }

    TestCase {
        name: "HiddenParts"
        when: windowShown

        // Pixels of `color` in the part of `image` at x, y (w x h).
        function count(image: var, x: int, y: int, w: int, h: int, color: color): int {
            let n = 0
            for (let i = x; i < x + w; ++i)
                for (let j = y; j < y + h; ++j)
                    if (Qt.colorEqual(image.pixel(i, j), color))
                        ++n
            return n
        }

        function test_partsMadeHiddenDrawOnceShown_data() {
            return [
                { tag: "shown as they were", color: "#ff0000" },
                { tag: "recoloured while hidden", color: "#0000ff" },
            ]
        }
        function test_partsMadeHiddenDrawOnceShown(data) {
            const parts = createTemporaryObject(hiddenParts, stage, { y: 1000 })
            // Drawn once with both hidden: nothing of them shows.
            let image = grabImage(parts)
            compare(count(image, 10, 10, 40, 40, "#ff0000"), 0)
            compare(count(image, 70, 10, 40, 40, QB.accent), 0)

            parts.symbol.color = data.color
            parts.holder.visible = true
            parts.ring.shown = true
            image = grabImage(parts)
            verify(count(image, 10, 10, 40, 40, data.color) > 400, "symbol")
            // The ring's 2-wide line lies 3 outside its 30-wide control.
            verify(count(image, 70, 10, 40, 40, QB.accent) > 100, "ring")

            // Hidden again, and shown again.
            parts.holder.visible = false
            parts.ring.shown = false
            image = grabImage(parts)
            compare(count(image, 10, 10, 40, 40, data.color), 0)
            compare(count(image, 70, 10, 40, 40, QB.accent), 0)
            parts.holder.visible = true
            parts.ring.shown = true
            image = grabImage(parts)
            verify(count(image, 10, 10, 40, 40, data.color) > 400, "symbol again")
            verify(count(image, 70, 10, 40, 40, QB.accent) > 100, "ring again")
        }
    }
}
