import QtQuick
import Quillbox.Design

// The chip of one content type in the colours it is given: symbol and title
// on a soft fill, always at its full size.
Rectangle {
    id: root

    property string symbol
    property string title
    property color fg
    property color bg

    implicitWidth: row.implicitWidth + 14
    implicitHeight: 20
    width: implicitWidth
    height: implicitHeight
    radius: 5
    color: root.bg

    Row {
        id: row
        x: 7
        anchors.verticalCenter: parent.verticalCenter
        spacing: 4
        QBSymbol {
            anchors.verticalCenter: parent.verticalCenter
            symbol: root.symbol
            size: 9
            color: root.fg
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: root.title
            font: QB.look.uiFont(11, Font.DemiBold)
            color: root.fg
            textFormat: Text.PlainText
        }
    }
}
