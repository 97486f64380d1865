import QtQuick
import Quillbox.Design

// One step in the sidebar: done (a check on green), current (its number on
// the accent, on a raised background) or upcoming (its number in a ring).
// Not a button.
Item {
    id: root

    required property int index
    required property string title
    required property int currentPage

    readonly property bool done: index < currentPage
    readonly property bool current: index === currentPage

    implicitHeight: 34
    height: 34

    Rectangle {
        anchors.fill: parent
        visible: root.current
        radius: 7
        color: QB.raised
        border.color: QB.line
        border.width: 1
    }

    Row {
        x: 10
        anchors.verticalCenter: parent.verticalCenter
        spacing: 10

        Rectangle {
            width: 20
            height: 20
            radius: 10
            color: root.done ? QB.green : root.current ? QB.accent : "transparent"
            border.color: QB.line2
            border.width: root.done || root.current ? 0 : 1

            QBSymbol {
                anchors.centerIn: parent
                visible: root.done
                width: 9
                height: 9
                symbol: "checkmark"
                size: 9
                color: QB.raised
            }
            Text {
                anchors.centerIn: parent
                visible: !root.done
                text: String(root.index + 1)
                font: QB.look.uiFont(11, Font.DemiBold)
                color: root.current ? QB.onAccent : QB.text3
            }
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: root.title
            font: QB.systemFont(13, root.current ? Font.DemiBold : Font.Normal)
            color: root.done || root.current ? QB.text : QB.text3
            textFormat: Text.PlainText
        }
    }
}
