import QtQuick
import QtQuick.Controls.Basic
import Quillbox.Design

// One settings page on the window colour: the title, then the page's blocks
// (the children) stacked 22 apart, 28 from the top, the sides and the
// bottom, the first 18 below the title. With `scrolls` the blocks scroll
// under the title, and a control that takes the keyboard focus is scrolled
// into view.
Rectangle {
    id: root

    property string title
    property bool scrolls: true
    default property alias content: stack.data

    color: QB.win

    Text {
        id: header
        objectName: "header"
        x: 28
        y: 28
        width: root.width - 56
        text: root.title
        font: QB.look.uiFont(15, Font.Bold)
        color: QB.text
        elide: Text.ElideRight
        textFormat: Text.PlainText
    }

    Connections {
        target: root.Window.window
        function onActiveFocusItemChanged() {
            const item = root.Window.activeFocusItem
            if (!item || !root.scrolls)
                return
            let inside = false
            for (let i = item; i && !inside; i = i.parent)
                inside = i === stack
            if (!inside)
                return
            const top = item.mapToItem(body.contentItem, 0, 0).y - 8
            const bottom = top + item.height + 16
            const y = Math.min(top, Math.max(body.contentY, bottom - body.height))
            body.contentY = Math.max(0, Math.min(y, body.contentHeight - body.height))
        }
    }

    Flickable {
        id: body
        objectName: "body"
        anchors.fill: parent
        anchors.topMargin: header.y + header.height + 14
        interactive: root.scrolls && contentHeight > height
        clip: true
        contentWidth: width
        contentHeight: stack.y + stack.height + 28
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {
            Accessible.name: "Settings page"
            policy: root.scrolls && body.contentHeight > body.height ? ScrollBar.AsNeeded : ScrollBar.AlwaysOff
        }

        Column {
            id: stack
            objectName: "stack"
            x: 28
            y: 4
            width: body.width - 56
            spacing: 22
        }
    }
}
