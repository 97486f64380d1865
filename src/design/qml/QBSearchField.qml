import QtQuick
import Quillbox.Design

// The rounded search box: magnifying glass, the text, and at the end a clear
// button while there is text, else the shortcut's keycap when one is given.
// Return emits submitted() with the keyboard modifiers held.
FocusScope {
    id: root

    property string placeholder
    property alias text: input.text
    // Corner radius under the classic family (playful draws a capsule).
    property real radius: 8
    property string shortcut
    // Text is selected in the field.
    readonly property bool hasSelectedText: input.selectedText !== ""
    signal submitted(int modifiers)
    // Every key press, before the field acts on it: a handler that accepts
    // the event keeps it from the field.
    signal keyPressed(var event)

    implicitWidth: 240
    implicitHeight: 30

    Rectangle {
        id: box
        anchors.fill: parent
        radius: QB.playful ? height / 2 : root.radius
        color: QB.field
        border.color: QB.line2
        border.width: QB.playful ? 1.5 : 0
    }

    Row {
        id: row
        anchors.fill: parent
        anchors.leftMargin: QB.playful ? 12 : 10
        anchors.rightMargin: QB.playful ? 12 : 10
        spacing: 8

        QBSymbol {
            anchors.verticalCenter: parent.verticalCenter
            symbol: "magnifyingglass"
            size: 13
            color: QB.text2
        }
        TextInput {
            id: input
            objectName: "input"
            Accessible.name: root.placeholder
            anchors.verticalCenter: parent.verticalCenter
            width: row.width - x - (end.visible ? end.width + row.spacing : 0)
            focus: true
            clip: true
            font: QB.systemFont(13)
            color: QB.text
            selectionColor: QB.accentSoft
            selectedTextColor: QB.text
            selectByMouse: true
            Keys.onPressed: (event) => root.keyPressed(event)
            Keys.onReturnPressed: (event) => root.submitted(event.modifiers)
            Keys.onEnterPressed: (event) => root.submitted(event.modifiers)
            Text {
                anchors.fill: parent
                visible: input.text === "" && input.preeditText === ""
                text: root.placeholder
                font: input.font
                color: QB.text3
                elide: Text.ElideRight
                textFormat: Text.PlainText
            }
        }
        Item {
            id: end
            anchors.verticalCenter: parent.verticalCenter
            visible: input.text !== "" || root.shortcut !== ""
            width: input.text !== "" ? clear.width : keycap.width
            height: input.text !== "" ? clear.height : keycap.height
            QBSymbol {
                id: clear
                objectName: "clear"
                visible: input.text !== ""
                symbol: "xmark.circle.fill"
                size: 12
                color: QB.text3
                MouseArea {
                    anchors.fill: parent
                    anchors.margins: -4
                    onClicked: input.clear()
                }
            }
            QBKeycap {
                id: keycap
                objectName: "keycap"
                visible: input.text === "" && root.shortcut !== ""
                label: root.shortcut
                size: 11
                keyHeight: 18
            }
        }
    }
}
