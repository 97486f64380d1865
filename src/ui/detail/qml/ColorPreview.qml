import QtQuick
import Quillbox.Design
import Quillbox.Detail

// A colour clip: its swatch and the colour's name, hex, RGB and HSL forms,
// each selectable.
Row {
    id: root

    required property DetailPreviewModel preview

    spacing: 20

    ColorSwatch {
        objectName: "swatch"
        swatch: root.preview.colorSwatch
    }
    Column {
        Repeater {
            model: [
                { label: "Name", value: root.preview.colorName, mono: false },
                { label: "HEX", value: root.preview.colorHex, mono: true },
                { label: "RGB", value: root.preview.colorRgb, mono: true },
                { label: "HSL", value: root.preview.colorHsl, mono: true }
            ]
            delegate: Row {
                id: row
                required property var modelData
                height: 30
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 60
                    text: row.modelData.label
                    font: QB.systemFont(12)
                    color: QB.text2
                    textFormat: Text.PlainText
                }
                SelectableText {
                    anchors.verticalCenter: parent.verticalCenter
                    text: row.modelData.value
                    font: row.modelData.mono ? QB.monoFont(12) : QB.systemFont(12, Font.Medium)
                }
            }
        }
    }
}
