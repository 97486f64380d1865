import QtQuick
import QtQuick.Layouts
import Quillbox.Design

// The bar along the bottom of a pane or sheet: the children in a row, on the
// window colour, under a rule along the top.
Rectangle {
    id: root

    default property alias content: row.data

    implicitWidth: row.implicitWidth + 48
    implicitHeight: 56
    width: parent ? parent.width : implicitWidth
    Layout.fillWidth: true
    color: QB.win

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.leftMargin: 24
        anchors.rightMargin: 24
        spacing: 8
    }

    Rectangle {
        objectName: "rule"
        anchors.top: parent.top
        width: parent.width
        height: QB.playful ? 1.5 : 1
        color: QB.line
    }
}
