import QtQuick
import QtQuick.Controls.Basic
import Quillbox.Design

// One detected colour: its swatch over its code. A click copies the code.
Item {
    id: root

    property string hex

    signal clicked()

    implicitWidth: chip.implicitWidth
    implicitHeight: chip.implicitHeight

    Column {
        id: chip
        spacing: 6

        Rectangle {
            objectName: "swatch"
            anchors.horizontalCenter: parent.horizontalCenter
            width: 40
            height: 40
            radius: QB.playful ? 10 : 6
            color: QB.colorFromHex(root.hex)
            border.color: QB.line
            border.width: 1
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: root.hex
            textFormat: Text.PlainText
            font: QB.monoFont(10)
            color: QB.text2
        }
    }

    MouseArea {
        id: chipArea
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: root.clicked()
        QBToolTip {
            shown: chipArea.containsMouse
            text: "Copy " + root.hex
        }
    }
}
