import QtQuick
import QtQuick.Layouts
import Quillbox.Design

// The title bar at the top of a sheet: symbol tile (or the `tile` given in
// its place), title and optional subtitle, each on one line, the `trailing`
// items and a close button when `closable` (it emits closeClicked()), above
// a hairline.
Item {
    id: root

    property string symbol
    property string title
    property string subtitle
    property bool closable: false
    property alias tile: customTile.data
    property alias trailing: trailingRow.data
    // In place of the subtitle's text, when given.
    property alias subtitleItem: subtitleSlot.data
    signal closeClicked()

    implicitWidth: row.implicitWidth + 40
    implicitHeight: row.implicitHeight + 32
    width: parent ? parent.width : implicitWidth
    Layout.fillWidth: true

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.leftMargin: 20
        anchors.rightMargin: 20
        anchors.topMargin: 16
        anchors.bottomMargin: 16
        spacing: 12

        Item {
            id: customTile
            visible: children.length > 0
            implicitWidth: visible ? children[0].implicitWidth : 0
            implicitHeight: visible ? children[0].implicitHeight : 0
        }
        Rectangle {
            objectName: "tile"
            visible: customTile.children.length === 0
            implicitWidth: 30
            implicitHeight: 30
            radius: QB.playful ? 10 : 6
            color: QB.accentSoft
            QBSymbol {
                anchors.fill: parent
                symbol: root.symbol
                size: 14
                color: QB.accentText
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Text {
                Layout.fillWidth: true
                text: root.title
                maximumLineCount: 1
                elide: Text.ElideRight
                font: QB.look.uiFont(15, Font.Bold)
                color: QB.text
                textFormat: Text.PlainText
            }
            Item {
                id: subtitleSlot
                Layout.fillWidth: true
                visible: children.length > 0
                implicitWidth: visible ? children[0].implicitWidth : 0
                implicitHeight: visible ? children[0].implicitHeight : 0
            }
            Text {
                Layout.fillWidth: true
                visible: root.subtitle !== "" && subtitleSlot.children.length === 0
                text: root.subtitle
                maximumLineCount: 1
                elide: Text.ElideRight
                font: QB.systemFont(12)
                color: QB.text2
                textFormat: Text.PlainText
            }
        }
        RowLayout {
            id: trailingRow
            visible: children.length > 0
            spacing: 12
        }
        QBIconButton {
            objectName: "close"
            Accessible.name: "Close"
            visible: root.closable
            symbol: "xmark"
            size: 28
            iconSize: 14
            onClicked: root.closeClicked()
        }
    }

    QBHairline {
        anchors.bottom: parent.bottom
        width: parent.width
    }
}
