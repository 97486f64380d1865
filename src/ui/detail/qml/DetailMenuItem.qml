import QtQuick
import QtQuick.Controls.Basic
import Quillbox.Design

// One entry of a DetailMenu: an optional symbol and the text; a submenu's
// entry shows a chevron.
MenuItem {
    id: item

    property string symbol

    implicitHeight: 28
    leftPadding: 8
    rightPadding: 8
    hoverEnabled: true

    contentItem: Item {
        implicitWidth: children[0].implicitWidth + 16
        implicitHeight: 20
        Row {
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8
            QBSymbol {
                anchors.verticalCenter: parent.verticalCenter
                width: 14
                height: 14
                symbol: item.symbol
                size: 13
                color: item.enabled ? QB.text2 : QB.text3
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: item.text
                font: QB.systemFont(13)
                color: item.enabled ? QB.text : QB.text3
                textFormat: Text.PlainText
            }
        }
        QBSymbol {
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            visible: item.subMenu !== null
            symbol: "chevron.right"
            size: 9
            color: QB.text3
        }
    }
    arrow: null
    indicator: null
    background: Rectangle {
        implicitWidth: 200
        radius: QB.playful ? 7 : 4
        color: item.highlighted && item.enabled ? QB.accentSoft : "transparent"
    }
}
