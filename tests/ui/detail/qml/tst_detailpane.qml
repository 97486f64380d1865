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
            history: DetailFixture.history
            clipId: ""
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
            const pane = createTemporaryObject(paneComponent, top, { clipId: DetailFixture.secretId })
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
            pane.clipId = DetailFixture.textId
            verify(!masked.visible)
            verify(!banner.visible)
            verify(preview.visible)
            pane.clipId = DetailFixture.secretId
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
            const pane = createTemporaryObject(paneComponent, top, { clipId: DetailFixture.linkId })
            verify(part(pane, "linkPreview").visible)
            verify(part(pane, "linkPlaceholder").visible)
            compare(part(pane, "placeholderTitle").text, "Example page")
            compare(part(pane, "siteLine").text, "Example page")
            verify(!part(pane, "description").visible)
        }

        function test_deleteAsksFirst() {
            const pane = createTemporaryObject(paneComponent, top, { clipId: DetailFixture.textId })
            mouseClick(part(pane, "deleteButton"))
            verify(pane.model.showDeleteConfirmation)
            const alert = part(pane, "deleteAlert")
            tryVerify(() => alert.opened)
            alert.close()
            tryVerify(() => !pane.model.showDeleteConfirmation)
        }
    }
}
