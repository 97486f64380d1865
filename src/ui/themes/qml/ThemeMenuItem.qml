import QtQuick
import QtQuick.Controls.Basic
import Quillbox.Design

// One entry of a theme tile's actions menu: a symbol and the text, in red
// when it destroys.
MenuItem {
    id: item

    property string symbol
    property bool destructive: false

    implicitHeight: 28
    leftPadding: 8
    rightPadding: 8
    hoverEnabled: true

    contentItem: Row {
        spacing: 8
        QBSymbol {
            anchors.verticalCenter: parent.verticalCenter
            width: 14
            height: 14
            symbol: item.symbol
            size: 13
            color: item.destructive ? QB.red : QB.text2
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: item.text
            font: QB.systemFont(13)
            color: item.destructive ? QB.red : QB.text
            textFormat: Text.PlainText
        }
    }
    arrow: null
    indicator: null
    background: Rectangle {
        implicitWidth: 180
        radius: QB.playful ? 7 : 4
        color: item.highlighted ? QB.accentSoft : "transparent"
    }
}
