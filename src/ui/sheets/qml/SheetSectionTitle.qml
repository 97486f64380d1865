import QtQuick
import QtQuick.Layouts
import Quillbox.Design

// A section's symbol and title.
RowLayout {
    id: root

    property string symbol
    property string title

    spacing: 6

    QBSymbol {
        implicitWidth: 13
        implicitHeight: 13
        symbol: root.symbol
        size: 11
        color: QB.text2
    }
    Text {
        text: root.title
        font: QB.look.uiFont(12, Font.DemiBold)
        color: QB.text2
    }
}
