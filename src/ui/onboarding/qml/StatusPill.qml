import QtQuick
import Quillbox.Design

// A capsule with a symbol and a short text, in one colour on a fill.
Rectangle {
    id: root

    property string symbol
    property string text
    property color fg: QB.text2

    implicitWidth: row.implicitWidth + 20
    implicitHeight: 26
    radius: height / 2

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 6
        QBSymbol {
            anchors.verticalCenter: parent.verticalCenter
            width: 12
            height: 12
            symbol: root.symbol
            size: 12
            color: root.fg
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: root.text
            font: QB.systemFont(12, Font.Medium)
            color: root.fg
            textFormat: Text.PlainText
        }
    }
}
