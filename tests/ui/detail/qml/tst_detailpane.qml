import QtQuick
import QtTest
import Quillbox.Detail
import DetailTest

Item {
    id: top
    width: 560
    height: 700

    Component {
        id: paneComponent
        DetailPane {
            width: 560
            height: 700
        }
    }

    TestCase {
        name: "DetailPane"
        when: windowShown

        function part(pane, name) {
            const item = findChild(pane, name)
            verify(item, name)
            return item
        }

        // A concealed clip shows its masked title and box only; Reveal shows
        // it until another clip is selected, and Hide conceals it at once.
        function test_revealEndsWithTheSelection() {
            const pane = createTemporaryObject(paneComponent, top, { model: DetailFixture.detail(DetailFixture.secretId) })
            const masked = part(pane, "maskedBox")
            const title = part(pane, "maskedTitle")
            const preview = part(pane, "textPreview")
            const banner = part(pane, "revealedBanner")
            verify(masked.visible)
            verify(title.visible)
            verify(title.text.indexOf("R2x9QwErTy7UiOpAsDfGhJkLzXcVbNm") < 0)
            verify(!preview.visible)
            verify(!part(pane, "titleBlock").visible)
            verify(!part(pane, "editButton").visible)

            mouseClick(part(pane, "revealButton"))
            tryVerify(() => !masked.visible)
            verify(preview.visible)
            verify(part(pane, "titleBlock").visible)
            verify(banner.visible)
            compare(part(pane, "bannerText").text, "Revealed. Masked again when you leave this item.")
            verify(part(pane, "hideButton").visible)

            // Another clip, then back: concealed again.
            pane.model.clipId = DetailFixture.textId
            verify(!masked.visible)
            verify(!banner.visible)
            verify(preview.visible)
            pane.model.clipId = DetailFixture.secretId
            verify(masked.visible)
            verify(!preview.visible)
            verify(!banner.visible)

            mouseClick(part(pane, "revealButton"))
            tryVerify(() => preview.visible)
            waitForRendering(pane)
            mouseClick(part(pane, "hideButton"))
            tryVerify(() => masked.visible)
            verify(!preview.visible)
        }

        function test_linkCardWithoutPictureShowsThePlaceholder() {
            const pane = createTemporaryObject(paneComponent, top, { model: DetailFixture.detail(DetailFixture.linkId) })
            verify(part(pane, "linkPreview").visible)
            verify(part(pane, "linkPlaceholder").visible)
            compare(part(pane, "placeholderTitle").text, "Example page")
            compare(part(pane, "siteLine").text, "Example page")
            verify(!part(pane, "description").visible)
        }

        // A long application name is shortened; the time after it stays whole.
        function test_aLongSourceGivesWayToTheTime() {
            const pane = createTemporaryObject(paneComponent, top, { model: DetailFixture.detail(DetailFixture.longId) })
            waitForRendering(pane)
            const source = part(pane, "copiedFromSource")
            const time = part(pane, "copiedFromTime")
            verify(source.truncated)
            verify(source.text.startsWith("Copied from Very Long Application Name"))
            verify(time.text.startsWith(" · "), time.text)
            verify(!time.truncated)
            const pin = part(pane, "pinButton")
            verify(time.mapToItem(pane, time.implicitWidth, 0).x <= pin.mapToItem(pane, 0, 0).x,
                   "the time runs under the buttons")
            // A short one is shown whole.
            pane.model.clipId = DetailFixture.textId
            waitForRendering(pane)
            verify(!source.truncated)
        }

        // A title longer than two lines ends with "…" where the second ends.
        function test_aLongTitleEndsWithAnEllipsis() {
            const pane = createTemporaryObject(paneComponent, top, { model: DetailFixture.detail(DetailFixture.longId) })
            const title = findChild(part(pane, "titleBlock"), "title")
            verify(title)
            waitForRendering(pane)
            verify(title.text.endsWith("…"), title.text)
            compare(title.lineCount, 2)
            const shown = title.text.slice(0, -1)
            verify(shown.length > 40)
            compare(pane.model.header.title.slice(0, shown.length), shown)
            // A title that fits is left alone.
            pane.model.clipId = DetailFixture.textId
            waitForRendering(pane)
            compare(title.text, "Meeting moved to Thursday")
        }

        // Every preview kind the model can name has its view in the pane, and
        // shows that view alone; a kind without one fails here.
        function test_everyPreviewKindShowsItsView() {
            const views = {}
            views[DetailStates.NoPreview] = ""
            views[DetailStates.PlainText] = "textPreview"
            views[DetailStates.RichText] = "textPreview"
            views[DetailStates.LongText] = "textPreview"
            views[DetailStates.Code] = "codePreview"
            views[DetailStates.Link] = "linkPreview"
            views[DetailStates.Image] = "imagePreview"
            views[DetailStates.File] = "filePreview"
            views[DetailStates.Video] = "videoPreview"
            views[DetailStates.FileIcon] = "filePreview"
            views[DetailStates.FileList] = "fileListPreview"
            views[DetailStates.Color] = "colorPreview"
            views[DetailStates.Card] = "cardPreview"
            const all = ["textPreview", "codePreview", "linkPreview", "imagePreview", "filePreview",
                         "fileListPreview", "videoPreview", "colorPreview", "cardPreview"]
            const pane = createTemporaryObject(paneComponent, top, { model: DetailFixture.detail("") })
            const samples = DetailFixture.previewSamples()
            verify(samples.length > 1)
            for (const sample of samples) {
                verify(sample.clipId !== "", "a sample clip for " + sample.name)
                verify(views[sample.kind] !== undefined, "a view for " + sample.name)
                pane.model.clipId = sample.clipId
                if (sample.reveal)
                    pane.model.reveal()
                compare(pane.model.preview.previewKind, sample.kind, sample.name)
                for (const name of all)
                    compare(part(pane, name).visible, name === views[sample.kind], sample.name + ": " + name)
            }
        }

        function test_deleteAsksFirst() {
            const pane = createTemporaryObject(paneComponent, top, { model: DetailFixture.detail(DetailFixture.textId) })
            mouseClick(part(pane, "deleteButton"))
            verify(pane.model.openSheet === DetailStates.DeleteConfirmation)
            const alert = part(pane, "deleteAlert")
            tryVerify(() => alert.opened)
            alert.close()
            tryVerify(() => pane.model.openSheet === DetailStates.NoSheet)
        }
    }
}
