import QtQuick
import QtQuick.Layouts
import Quillbox.Design
import Quillbox.Detail
import Quillbox.History

// Quick Look's colour: a large swatch with the colour's text below it,
// which can be selected; nothing without a colour text.
ColumnLayout {
    id: root

    required property QuickLookViewModel look

    spacing: 14
    Item {
        Layout.fillHeight: true
    }
    ColorSwatch {
        objectName: "quickLookSwatch"
        Layout.alignment: Qt.AlignHCenter
        visible: root.look.colorText !== ""
        side: 200
        Layout.preferredWidth: side
        Layout.preferredHeight: side
        radius: QB.playful ? 20 : 12
        swatch: root.look.swatch
        border.color: QB.line
    }
    SelectableText {
        Layout.alignment: Qt.AlignHCenter
        visible: root.look.colorText !== ""
        text: root.look.colorText
        font: QB.monoFont(15, Font.Medium)
        selectionColor: QB.accentSoft
        selectedTextColor: QB.text
    }
    Item {
        Layout.fillHeight: true
    }
}
