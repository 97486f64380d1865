import QtQuick
import QtTest
import Quillbox.Design
import Quillbox.Themes
import ThemesTest

Item {
    id: top
    width: 700
    height: 600

    Component {
        id: importedComponent
        ThemeImportSuccessView {
            width: 460
        }
    }
    Component {
        id: editorComponent
        ThemeEditorView {}
    }
    Component {
        id: popoverComponent
        Rectangle {
            property alias popover: popover
            width: popover.implicitWidth
            height: popover.implicitHeight
            color: QB.win
            ThemeColorPopover {
                id: popover
                model: ThemesFixture.colorPopover([0x111111, 0xFFFFFF, 0x1F66D1])
                canSample: false
            }
        }
    }

    TestCase {
        name: "ThemeSheets"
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
        function luminance(c) {
            const lin = v => v <= 0.03928 ? v / 12.92 : Math.pow((v + 0.055) / 1.055, 2.4)
            return 0.2126 * lin(c.r) + 0.7152 * lin(c.g) + 0.0722 * lin(c.b)
        }
        function contrast(a, b) {
            const la = luminance(a), lb = luminance(b)
            return (Math.max(la, lb) + 0.05) / (Math.min(la, lb) + 0.05)
        }
        // `top` drawn over the opaque `under`.
        function over(top, under) {
            return Qt.rgba(top.r * top.a + under.r * (1 - top.a), top.g * top.a + under.g * (1 - top.a),
                           top.b * top.a + under.b * (1 - top.a), 1)
        }

        function cleanup() {
            ThemesFixture.setLook("classic", false)
        }

        // A long file name gives way; what the import gave stays whole.
        function test_importSubtitleKeepsWhatTheFileGave_data() {
            return [
                { tag: "short name", file: "Ember.json", elided: false },
                { tag: "long name", file: "Harbour lights at dusk, second edition, the one we liked best.quillbox-theme.json",
                  elided: true },
            ]
        }
        function test_importSubtitleKeepsWhatTheFileGave(data) {
            const view = createTemporaryObject(importedComponent, top, {
                model: ThemesFixture.newSettingsModel(),
                sheet: ThemesFixture.importedSheet(data.file, 16)
            })
            verify(view)
            waitForRendering(view)
            const file = find(view, "subtitleFile"), details = find(view, "subtitleDetails")
            verify(file && details)
            compare(details.text, " · Playful base · 16 of 17 colors")
            verify(!details.truncated)
            compare(file.truncated, data.elided)
            verify(file.width > 0)
            // Both fit beside the icon, inside the sheet's margins.
            const end = details.mapToItem(view, details.width, 0).x
            verify(end <= view.width - 20, "details end at " + end)
            compare(details.mapToItem(view, 0, 0).x, file.mapToItem(view, file.width, 0).x)
        }

        // A swatch as dark as the dark popover still shows by its rim.
        function test_nearBlackSuggestionShowsOnTheDarkPopover_data() {
            return [
                { tag: "classic dark", theme: "classic" },
                { tag: "playful dark", theme: "playful" },
            ]
        }
        function test_nearBlackSuggestionShowsOnTheDarkPopover(data) {
            ThemesFixture.setLook(data.theme, true)
            const host = createTemporaryObject(popoverComponent, top)
            verify(host)
            waitForRendering(host)
            const chip = find(host.popover, "suggestion-0")
            verify(chip)
            verify(Qt.colorEqual(chip.color, "#111111"))
            verify(contrast(chip.color, QB.win) < 1.5)  // the fill alone does not show
            const rim = over(chip.border.color, QB.win)
            verify(contrast(rim, QB.win) >= 3, "rim contrast " + contrast(rim, QB.win))
        }

        // The editor's keys, wherever the focus is: Escape cancels unless a
        // colour popover is open, Ctrl+Return saves, Return alone does nothing.
        function test_editorKeys_data() {
            return [
                { tag: "Escape", key: Qt.Key_Escape, held: Qt.NoModifier, popover: false, saves: 0, cancels: 1 },
                { tag: "Escape over a popover", key: Qt.Key_Escape, held: Qt.NoModifier, popover: true, saves: 0, cancels: 0 },
                { tag: "Return", key: Qt.Key_Return, held: Qt.NoModifier, popover: false, saves: 0, cancels: 0 },
                { tag: "Ctrl+Return", key: Qt.Key_Return, held: Qt.ControlModifier, popover: false, saves: 1, cancels: 0 },
                { tag: "Ctrl+Enter", key: Qt.Key_Enter, held: Qt.ControlModifier, popover: false, saves: 1, cancels: 0 },
            ]
        }
        function test_editorKeys(data) {
            const view = createTemporaryObject(editorComponent, top, { editor: ThemesFixture.newEditor() })
            waitForRendering(view)
            if (data.popover) {
                view.editor.toggleCell("window", false)
                verify(view.editor.popover !== null)
            }
            keyClick(data.key, data.held)
            compare(ThemesFixture.saves(), data.saves)
            compare(ThemesFixture.cancels(), data.cancels)
        }

        function test_editorButtons() {
            const view = createTemporaryObject(editorComponent, top, { editor: ThemesFixture.newEditor() })
            waitForRendering(view)
            const cancel = find(view, "cancelButton"), save = find(view, "saveButton"), reset = find(view, "resetButton")
            verify(reset.mapToItem(view, 0, 0).x + reset.width <= cancel.mapToItem(view, 0, 0).x)
            verify(cancel.mapToItem(view, 0, 0).x + cancel.width <= save.mapToItem(view, 0, 0).x)
            compare(save.text, "Save theme")
            mouseClick(save)
            compare(ThemesFixture.saves(), 1)
            mouseClick(cancel)
            compare(ThemesFixture.cancels(), 1)
        }
    }
}
