import QtQuick
import QtQuick.Layouts
import Quillbox.Design

// The title bar at the top of a sheet: symbol tile, title and optional
// subtitle, and a close button when `closable` (it emits closeClicked()),
// above a hairline.
Item {
    id: root

    property string symbol
    property string title
    property string subtitle
    property bool closable: false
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

        Rectangle {
            objectName: "tile"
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
            spacing: 2
            Text {
                text: root.title
                font: QB.look.uiFont(15, Font.Bold)
                color: QB.text
                textFormat: Text.PlainText
            }
            Text {
                visible: root.subtitle !== ""
                text: root.subtitle
                font: QB.systemFont(12)
                color: QB.text2
                textFormat: Text.PlainText
            }
        }
        Item { Layout.fillWidth: true }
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
