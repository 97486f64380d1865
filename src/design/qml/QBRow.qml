import QtQuick
import QtQuick.Layouts
import Quillbox.Design

// One settings row: title, an optional subtitle that wraps, and the caller's
// control (the children) at the right end, vertically centred. It spans the
// width of its parent.
Item {
    id: root

    property string title
    property string subtitle
    property color subtitleColor: QB.text3
    default property alias trailing: trailingSlot.data

    width: parent ? parent.width : implicitWidth
    implicitWidth: 28 + Math.max(titleText.implicitWidth, Math.min(subtitleText.implicitWidth, 200))
                   + (trailingSlot.width > 0 ? 16 + trailingSlot.width : 0)
    implicitHeight: Math.max(texts.height, trailingSlot.height) + 22
    Layout.fillWidth: true

    Column {
        id: texts
        x: 14
        anchors.verticalCenter: parent.verticalCenter
        width: root.width - 28 - (trailingSlot.width > 0 ? 16 + trailingSlot.width : 0)
        spacing: 2
        Text {
            id: titleText
            objectName: "title"
            width: parent.width
            text: root.title
            font: QB.systemFont(13)
            color: QB.text
            elide: Text.ElideRight
            textFormat: Text.PlainText
        }
        Text {
            id: subtitleText
            objectName: "subtitle"
            width: parent.width
            visible: root.subtitle !== ""
            text: root.subtitle
            font: QB.systemFont(11)
            color: root.subtitleColor
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
        }
    }
    Item {
        id: trailingSlot
        objectName: "trailing"
        anchors.right: parent.right
        anchors.rightMargin: 14
        anchors.verticalCenter: parent.verticalCenter
        width: childrenRect.width
        height: childrenRect.height
    }
}
