import QtQuick
import Quillbox.Design

// The display kind of a clip: its symbol and word on the kind's pale colour.
Rectangle {
    id: root

    // "text", "link", "image", "code", "file" or "color".
    property string kind: "text"
    // Shown instead of the kind's own label when set.
    property string label

    implicitWidth: row.implicitWidth + 16
    implicitHeight: 22
    radius: QB.playful ? 11 : 6
    color: QB.look.kindBg(kind)

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 5
        QBSymbol {
            anchors.verticalCenter: parent.verticalCenter
            symbol: QB.kindSymbol(root.kind)
            size: 10
            color: QB.look.kindText(root.kind)
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: root.label !== "" ? root.label : QB.kindLabel(root.kind)
            font: QB.look.uiFont(11, Font.DemiBold)
            color: QB.look.kindText(root.kind)
            textFormat: Text.PlainText
        }
    }
}
