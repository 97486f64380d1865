import QtQuick
import QtQuick.Layouts
import Quillbox.Design

// A titled card of the snippet detail: a header row (symbol, title, trailing
// note) over its content, filled with `fill` and outlined in the line colour.
Rectangle {
    id: root

    property string title
    property string symbol
    property string trailing
    property color fill: QB.content
    default property alias content: body.data

    implicitHeight: header.height + body.implicitHeight
    radius: QB.playful ? 16 : 10
    color: fill
    border.color: QB.line
    border.width: 1

    Item {
        id: header
        width: parent.width
        height: 36

        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 16
            anchors.rightMargin: 16
            spacing: 6
            QBSymbol {
                visible: root.symbol !== ""
                symbol: root.symbol
                size: 11
                color: QB.text2
            }
            Text {
                text: root.title
                font: QB.systemFont(11, Font.DemiBold)
                color: QB.text2
                textFormat: Text.PlainText
            }
            Item { Layout.fillWidth: true }
            Text {
                objectName: "trailing"
                Layout.maximumWidth: header.width * 0.6
                visible: root.trailing !== ""
                text: root.trailing
                font: QB.systemFont(11)
                color: QB.text3
                elide: Text.ElideRight
                maximumLineCount: 1
                textFormat: Text.PlainText
            }
        }
        QBHairline {
            anchors.bottom: parent.bottom
        }
    }
    Item {
        id: body
        y: header.height
        width: parent.width
        implicitHeight: childrenRect.height
    }
}
