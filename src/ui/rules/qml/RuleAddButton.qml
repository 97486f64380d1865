import QtQuick
import QtQuick.Layouts
import Quillbox.Design

// "Add condition": a plain button that opens the condition menu and looks
// open (filled and outlined) while it is. Space or Return also press it.
Rectangle {
    id: root

    property string text
    property bool open: false
    signal clicked()

    implicitWidth: row.implicitWidth + (open ? 24 : 12)
    implicitHeight: 28
    radius: QB.playful ? 10 : 6
    color: open ? QB.field : "transparent"
    border.color: activeFocus ? QB.accent : QB.line2
    border.width: activeFocus ? 2 : (open ? 1 : 0)
    activeFocusOnTab: true

    Keys.onSpacePressed: clicked()
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()

    RowLayout {
        id: row
        anchors.centerIn: parent
        spacing: 6
        QBSymbol {
            symbol: "plus"
            size: 12
            color: QB.text
        }
        Text {
            text: root.text
            textFormat: Text.PlainText
            font: QB.systemFont(12, Font.Medium)
            color: QB.text2
        }
    }

    MouseArea {
        anchors.fill: parent
        onClicked: root.clicked()
    }
}
