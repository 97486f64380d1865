import QtQuick
import QtQuick.Layouts
import Quillbox.Design

// One row of the collection editor's filter box: a 150-point label column
// (title and optional subtitle) and the row's control.
Item {
    id: root

    property string title
    property string subtitle
    default property alias control: slot.data

    Layout.fillWidth: true
    implicitHeight: Math.max(labels.implicitHeight, slot.childrenRect.height) + 18

    Column {
        id: labels
        x: 14
        width: 150
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2
        Text {
            width: parent.width
            text: root.title
            font: QB.systemFont(13)
            color: QB.text
            elide: Text.ElideRight
            textFormat: Text.PlainText
        }
        Text {
            width: parent.width
            visible: root.subtitle !== ""
            text: root.subtitle
            font: QB.systemFont(11)
            color: QB.text3
            elide: Text.ElideRight
            textFormat: Text.PlainText
        }
    }
    Item {
        id: slot
        x: 14 + 150 + 12
        width: 240
        height: childrenRect.height
        anchors.verticalCenter: parent.verticalCenter
    }
}
