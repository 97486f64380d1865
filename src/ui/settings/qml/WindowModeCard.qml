import QtQuick
import Quillbox.Design

// One of the two ways the history opens: a small picture of it, a title and
// a line on what it is; bordered in the accent when chosen. Tab reaches it
// (ringed) and Space chooses it.
Rectangle {
    id: root

    required property bool compact
    required property string title
    required property string subtitle
    required property bool selected
    signal chosen()

    implicitWidth: 200
    implicitHeight: column.implicitHeight + 16
    radius: 9
    color: QB.raised
    border.color: selected ? QB.accent : QB.line
    border.width: selected ? 2 : 1
    activeFocusOnTab: true
    Accessible.role: Accessible.RadioButton
    Accessible.name: root.title
    Accessible.checked: root.selected
    Keys.onSpacePressed: root.chosen()
    Accessible.onPressAction: root.chosen()
    Keys.onReturnPressed: root.chosen()
    Keys.onEnterPressed: root.chosen()

    QBFocusRing {
        shown: root.activeFocus
        radius: root.radius + inset
    }

    Column {
        id: column
        x: 8
        y: 8
        width: root.width - 16
        spacing: 8

        Rectangle {
            objectName: "picture"
            width: parent.width
            height: 62
            radius: 6
            color: QB.side

            // The compact panel: a small box with a search bar and two lines.
            Rectangle {
                visible: root.compact
                anchors.centerIn: parent
                width: 64
                height: 44
                radius: 5
                color: QB.raised
                border.color: QB.line2
                border.width: 1
                Column {
                    x: 6
                    y: 6
                    width: parent.width - 12
                    spacing: 4
                    Rectangle { width: parent.width; height: 6; radius: 2; color: QB.field }
                    Rectangle { width: 40; height: 4; radius: 2; color: QB.line2 }
                    Rectangle { width: 46; height: 4; radius: 2; color: QB.line2 }
                }
            }
            // The full window: sidebar, the selected list and the detail.
            Rectangle {
                visible: !root.compact
                anchors.centerIn: parent
                width: 112
                height: 48
                radius: 5
                color: QB.raised
                border.color: QB.accentLine
                border.width: 1
                Row {
                    x: 4
                    y: 4
                    height: parent.height - 8
                    spacing: 3
                    Rectangle { width: 18; height: parent.height; radius: 2; color: QB.field }
                    Rectangle { width: 34; height: parent.height; radius: 2; color: QB.accentSoft }
                    Rectangle { width: 112 - 8 - 18 - 34 - 6; height: parent.height; radius: 2; color: QB.field }
                }
            }
        }
        Text {
            objectName: "title"
            x: 2
            width: parent.width - 4
            text: root.title
            font: QB.look.uiFont(12, Font.DemiBold)
            color: QB.text
            elide: Text.ElideRight
            textFormat: Text.PlainText
        }
        Text {
            objectName: "subtitle"
            width: parent.width
            text: root.subtitle
            font: QB.systemFont(11)
            color: QB.text3
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
        }
    }

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: root.chosen()
    }
}
