import QtQuick
import Quillbox.Design

// A small label pill: a symbol and a text in one colour on a soft fill.
Rectangle {
    id: root

    property string symbol
    property string text
    property color fg: QB.text
    property color bg: QB.graySoft

    Accessible.role: Accessible.StaticText
    Accessible.name: root.text

    implicitWidth: row.implicitWidth + 14
    implicitHeight: 20
    radius: 5
    color: root.bg

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 4
        QBSymbol {
            anchors.verticalCenter: parent.verticalCenter
            symbol: root.symbol
            size: 10
            color: root.fg
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: root.text
            font: QB.systemFont(11, Font.DemiBold)
            color: root.fg
            textFormat: Text.PlainText
        }
    }
}
