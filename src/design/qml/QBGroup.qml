import QtQuick
import QtQuick.Layouts
import Quillbox.Design

// A titled box of rows: the header (title and an optional trailing view)
// above a raised, bordered box that spans the width offered and is exactly
// as high as its rows. Children go into the box, top to bottom.
Item {
    id: root

    property string title
    // Shown at the right end of the header line.
    property Component trailing
    default property alias content: rows.data

    readonly property bool hasHeader: title !== "" || !!trailing

    implicitWidth: {
        let w = header.implicitWidth
        for (let i = 0; i < rows.children.length; ++i)
            w = Math.max(w, rows.children[i].implicitWidth)
        return w
    }
    implicitHeight: box.y + box.height
    width: parent ? parent.width : implicitWidth
    Layout.fillWidth: true

    Item {
        id: header
        objectName: "header"
        visible: root.hasHeader
        width: parent.width
        height: visible ? Math.max(titleText.implicitHeight, trailingLoader.height) : 0
        implicitWidth: titleText.implicitWidth + trailingLoader.width + 8
        Text {
            id: titleText
            anchors.verticalCenter: parent.verticalCenter
            visible: root.title !== ""
            text: root.title
            font: QB.playful ? QB.look.uiFont(13, Font.DemiBold) : QB.systemFont(12, Font.DemiBold)
            color: QB.text2
            textFormat: Text.PlainText
        }
        Loader {
            id: trailingLoader
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            active: !!root.trailing
            sourceComponent: root.trailing
        }
    }

    Rectangle {
        id: box
        objectName: "box"
        y: root.hasHeader ? header.height + 8 : 0
        width: parent.width
        height: rows.height
        radius: QB.playful ? 16 : 10
        color: QB.raised
        border.color: QB.line
        border.width: QB.playful ? 1.5 : 1

        Column {
            id: rows
            width: parent.width
        }
    }
}
