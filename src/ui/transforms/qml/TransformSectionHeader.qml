import QtQuick
import QtQuick.Layouts
import Quillbox.Design

// A section's header in the transform picker: optional symbol, title and a
// trailing text, 22 high, 12 in from the sides.
Item {
    id: root

    property string title
    property string symbol
    property string trailing

    implicitHeight: 22
    implicitWidth: row.implicitWidth + 24

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        spacing: 5
        QBSymbol {
            visible: root.symbol !== ""
            symbol: root.symbol
            size: 10
            color: QB.accentText
        }
        Text {
            text: root.title
            font: QB.look.uiFont(11, Font.DemiBold)
            color: QB.text3
            textFormat: Text.PlainText
            elide: Text.ElideRight
            Layout.fillWidth: true
        }
        Text {
            visible: root.trailing !== ""
            text: root.trailing
            font: QB.systemFont(11)
            color: QB.text3
            textFormat: Text.PlainText
        }
    }
}
