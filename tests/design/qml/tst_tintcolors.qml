import QtQuick
import QtTest
import Quillbox.Design

// Every tint a model hands a view draws with its design colours.
TestCase {
    name: "TintColors"

    Component {
        id: colorsComponent
        QBTintColors {}
    }

    function test_eachTintHasItsColours_data() {
        return [
            {tag: "accent", tint: QBTint.Accent, fg: QB.accent, bg: QB.accentSoft},
            {tag: "yellow", tint: QBTint.Yellow, fg: QB.yellow, bg: QB.yellowSoft},
            {tag: "red", tint: QBTint.Red, fg: QB.red, bg: QB.redSoft},
            {tag: "purple", tint: QBTint.Purple, fg: QB.purple, bg: QB.purpleSoft},
            {tag: "blue", tint: QBTint.Blue, fg: QB.blue, bg: QB.blueSoft},
            {tag: "green", tint: QBTint.Green, fg: QB.green, bg: QB.greenSoft},
            {tag: "gray", tint: QBTint.Gray, fg: QB.gray, bg: QB.graySoft},
            {tag: "text2", tint: QBTint.Text2, fg: QB.text2, bg: QB.field},
            {tag: "text3", tint: QBTint.Text3, fg: QB.text3, bg: QB.field}
        ]
    }

    function test_eachTintHasItsColours(data) {
        const colors = createTemporaryObject(colorsComponent, null, {tint: data.tint})
        verify(colors)
        verify(Qt.colorEqual(colors.fg, data.fg), data.tag + " fg " + colors.fg + " vs " + data.fg)
        verify(Qt.colorEqual(colors.bg, data.bg), data.tag + " bg " + colors.bg + " vs " + data.bg)
    }
}
