import QtQuick
import QtQuick.Layouts
import Quillbox.Design
import Quillbox.Transforms

// A row of the encode/decode submenu: the codec's title and its two
// direction buttons.
Item {
    id: codec
    required property TransformPickerViewModel picker
    required property int index
    required property string key
    required property string title
    required property string symbol
    required property bool highlighted
    required property bool encodeEnabled
    required property bool decodeEnabled
    required property bool encodeSelected
    required property bool decodeSelected
    required property string encodeHelp
    required property string decodeHelp

    objectName: "codec_" + key
    implicitHeight: 34
    implicitWidth: 330

    Rectangle {
        anchors.fill: parent
        anchors.leftMargin: 4
        anchors.rightMargin: 4
        radius: QB.playful ? 10 : 6
        color: codec.highlighted ? QB.well : "transparent"
    }
    HoverHandler {
        onHoveredChanged: if (hovered) codec.picker.hoverSubmenuRow(codec.index)
    }
    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        spacing: 8
        Item {
            implicitWidth: 16
            implicitHeight: 12
            QBSymbol {
                anchors.centerIn: parent
                symbol: codec.symbol
                size: 12
                color: QB.text2
            }
        }
        Text {
            text: codec.title
            font: QB.systemFont(13, codec.highlighted ? Font.DemiBold : Font.Normal)
            color: QB.text
            textFormat: Text.PlainText
            Layout.fillWidth: true
        }
        Rectangle {
            implicitWidth: directions.implicitWidth + 4
            implicitHeight: directions.implicitHeight + 4
            radius: QB.playful ? 10 : 6
            color: QB.field
            Row {
                id: directions
                x: 2
                y: 2
                spacing: 2
                TransformDirectionButton {
                        picker: codec.picker
                    codecIndex: codec.index
                    decode: false
                    applicable: codec.encodeEnabled
                    selected: codec.encodeSelected
                    help: codec.encodeHelp
                }
                TransformDirectionButton {
                        picker: codec.picker
                    codecIndex: codec.index
                    decode: true
                    applicable: codec.decodeEnabled
                    selected: codec.decodeSelected
                    help: codec.decodeHelp
                }
            }
        }
    }
}
