import QtQuick
import Quillbox.Design

// One line of the pasting step's list of what this session offers: the
// mark of the thing (a symbol, or the program's logo when there is none),
// its name and a drawn switch that shows whether it is there. A picture
// only: nothing here reacts to the pointer.
Item {
    id: root

    property string symbol
    property string title
    property bool isOn: false
    property bool highlighted: false

    implicitHeight: 40
    height: 40

    Rectangle {
        anchors.fill: parent
        radius: 8
        color: root.highlighted ? QB.accentSoft : "transparent"
        border.color: QB.accent
        border.width: root.highlighted ? 1.5 : 0
    }

    Item {
        id: mark
        x: 12
        anchors.verticalCenter: parent.verticalCenter
        width: 22
        height: 22

        Rectangle {
            anchors.fill: parent
            visible: root.symbol !== ""
            radius: QB.playful ? 10 : 6
            color: QB.field
            QBSymbol {
                anchors.centerIn: parent
                width: 11
                height: 11
                symbol: root.symbol
                size: 11
                color: QB.text2
            }
        }
        QuillboxLogoView {
            visible: root.symbol === ""
            size: 22
            cornerRadius: 6
        }
    }

    Text {
        anchors.left: mark.right
        anchors.leftMargin: 10
        anchors.right: track.left
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        text: root.title
        font: QB.systemFont(13, root.highlighted ? Font.DemiBold : Font.Normal)
        color: QB.text
        elide: Text.ElideRight
        maximumLineCount: 1
        textFormat: Text.PlainText
    }

    Rectangle {
        id: track
        objectName: "switch"
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        width: 32
        height: 18
        radius: 9
        color: root.isOn ? QB.accent : QB.line2
        Behavior on color { ColorAnimation { duration: 150; easing.type: Easing.OutQuad } }

        Rectangle {
            objectName: "knob"
            y: 2
            x: root.isOn ? track.width - width - 2 : 2
            width: 14
            height: 14
            radius: 7
            color: "#FFFEFC"
            Behavior on x { NumberAnimation { duration: 150; easing.type: Easing.OutQuad } }
        }
    }
}
