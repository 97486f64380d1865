import QtQuick
import QtTest
import Quillbox.Design
import Quillbox.Sheets
import SheetsTest

Item {
    id: top
    width: 400
    height: 300

    // The picture in a rounded box, as the detail pane holds it.
    Component {
        id: boxComponent
        Rectangle {
            id: box
            property url picture
            width: 300
            height: 150
            radius: QB.playful ? 16 : 10
            color: QB.content
            LiveTextImageView {
                id: view
                anchors.fill: parent
                anchors.margins: 1
                source: box.picture
                model: LiveTextViewModel {}
            }
        }
    }

    TestCase {
        name: "LiveTextPicture"
        when: windowShown

        // A picture that fills its box keeps inside the box's rounded corners.
        function test_thePictureHasRoundedCorners() {
            const box = createTemporaryObject(boxComponent, top,
                                              { x: 20, y: 20, picture: SheetsFixture.pictureFile("#FF0000", 298, 148) })
            const red = (pixel) => pixel.r > 0.9 && pixel.g < 0.1 && pixel.b < 0.1
            tryVerify(() => red(grabImage(top).pixel(box.x + box.width / 2, box.y + box.height / 2)))
            const image = grabImage(top)
            for (const [x, y] of [[2, 2], [box.width - 3, 2], [2, box.height - 3], [box.width - 3, box.height - 3]])
                verify(!red(image.pixel(box.x + x, box.y + y)), "the picture shows at " + x + ", " + y)
        }
    }
}
