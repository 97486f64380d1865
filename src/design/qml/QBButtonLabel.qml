import QtQuick
import Quillbox.Design

// The standard content of a QBButton: optional symbol, the title on one line
// and an optional shortcut hint. The button sets its font and colour.
Row {
    id: root

    property string symbol
    property string text
    property string shortcut
    // Only colours the shortcut hint.
    property int kind: QBButton.Secondary
    property real iconSize: 13
    property font font: QB.look.uiFont(13, Font.Medium)
    property color color: QB.text

    spacing: 6

    QBSymbol {
        anchors.verticalCenter: parent.verticalCenter
        visible: root.symbol !== ""
        symbol: root.symbol
        size: root.iconSize
        color: root.color
    }
    Text {
        anchors.verticalCenter: parent.verticalCenter
        text: root.text
        font: root.font
        color: root.color
        maximumLineCount: 1
        textFormat: Text.PlainText
    }
    Text {
        anchors.verticalCenter: parent.verticalCenter
        visible: root.shortcut !== ""
        text: QB.keyText(root.shortcut)
        font: QB.systemFont(12)
        color: root.kind === QBButton.Primary ? QB.onAccentDim : QB.text3
        textFormat: Text.PlainText
    }
}
