pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import Quillbox.Design

// One line of "What will happen": a symbol and a text, or, for a tag
// action, the tag symbol and up to three tag chips.
RowLayout {
    id: line

    property string symbol
    property string text
    property bool muted: false
    // QBTint.Red tints the symbol.
    property int tint: QBTint.Text2
    property list<string> tags

    spacing: 8

    QBSymbol {
        Layout.preferredWidth: 14
        Layout.alignment: line.tags.length > 0 ? Qt.AlignVCenter : Qt.AlignTop
        Layout.topMargin: line.tags.length > 0 ? 0 : 2
        symbol: line.symbol
        size: 12
        color: line.tint === QBTint.Red ? QB.red : line.muted ? QB.text3 : QB.text2
    }
    Text {
        objectName: "effectText"
        visible: line.tags.length === 0
        Layout.fillWidth: true
        text: line.text
        textFormat: Text.PlainText
        font: QB.systemFont(12)
        color: line.muted ? QB.text3 : QB.text
        wrapMode: Text.Wrap
        maximumLineCount: 2
        elide: Text.ElideRight
    }
    Row {
        visible: line.tags.length > 0
        Layout.fillWidth: true
        spacing: 4
        clip: true
        Repeater {
            model: line.tags
            delegate: Rectangle {
                id: chip
                required property string modelData
                width: chipText.implicitWidth + 14
                height: 20
                radius: 5
                color: QB.blueSoft
                Text {
                    id: chipText
                    anchors.centerIn: parent
                    text: chip.modelData
                    textFormat: Text.PlainText
                    font: QB.look.uiFont(11, Font.Medium)
                    color: QB.blue
                }
            }
        }
    }
}
