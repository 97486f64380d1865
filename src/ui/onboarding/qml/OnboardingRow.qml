import QtQuick
import Quillbox.Design

// The layout that feature and ready rows share: an icon tile, the title over
// a second line, and an optional accessory at the end. 52 high whatever the
// length of its texts, which are shortened at the end when too long.
Item {
    id: root

    property string icon
    property string title
    property string subtitle
    property real iconSize: 15
    property color iconColor: QB.text2
    property color tileColor: QB.field
    default property alias trailing: accessory.data

    implicitWidth: 12 + tile.width + 12 + texts.implicitWidth + 12 + accessory.width + 12
    implicitHeight: 52
    height: 52

    Rectangle {
        id: tile
        x: 12
        anchors.verticalCenter: parent.verticalCenter
        width: 30
        height: 30
        radius: QB.playful ? 10 : 6
        color: root.tileColor

        QBSymbol {
            anchors.centerIn: parent
            width: root.iconSize
            height: root.iconSize
            symbol: root.icon
            size: root.iconSize
            color: root.iconColor
        }
    }

    Column {
        id: texts
        anchors.left: tile.right
        anchors.leftMargin: 12
        anchors.right: accessory.left
        anchors.rightMargin: accessory.width > 0 ? 12 : 0
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2

        Text {
            width: parent.width
            text: root.title
            font: QB.look.uiFont(13, Font.DemiBold)
            color: QB.text
            elide: Text.ElideRight
            maximumLineCount: 1
            textFormat: Text.PlainText
        }
        Text {
            width: parent.width
            text: root.subtitle
            font: QB.systemFont(12)
            color: QB.text2
            elide: Text.ElideRight
            maximumLineCount: 1
            textFormat: Text.PlainText
        }
    }

    Item {
        id: accessory
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        width: childrenRect.width
        height: childrenRect.height
    }
}
