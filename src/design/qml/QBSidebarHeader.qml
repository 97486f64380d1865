import QtQuick
import QtQuick.Layouts
import Quillbox.Design

// The small caption above a group of sidebar rows.
Item {
    id: root

    property string title

    implicitWidth: text.implicitWidth + 20
    implicitHeight: 22
    width: parent ? parent.width : implicitWidth
    Layout.fillWidth: true

    Text {
        id: text
        anchors.fill: parent
        anchors.leftMargin: 10
        anchors.rightMargin: 10
        verticalAlignment: Text.AlignVCenter
        text: root.title
        font: {
            const f = QB.playful ? QB.look.uiFont(12, Font.DemiBold) : QB.systemFont(11, Font.DemiBold)
            f.letterSpacing = QB.playful ? 0 : 0.2
            return f
        }
        color: QB.text3
        elide: Text.ElideRight
        textFormat: Text.PlainText
    }
}
