import QtQuick
import QtQuick.Controls
import Quillbox.Design

// A pop-up menu drawn as a form field: the current choice (or a prompt, when
// `dimmed`) and an up-down chevron. The children are the menu's entries
// (MenuItem, Action, MenuSeparator); each runs its own action. Tab reaches
// it (with the focus ring); Space, Return or the arrows open the menu, and the
// focus comes back to where it was when the menu closes.
Item {
    id: root

    property string title
    // What a screen reader calls it (it hears the choice after it): the
    // label of the row it sits in unless given.
    property string label: {
        // A sheet's title names the sheet, not the controls in it.
        for (let p = root.parent; p && p.keepsKeys === undefined; p = p.parent)
            if (typeof p.title === "string" && p.title !== "")
                return p.title
        return ""
    }
    property bool dimmed: false
    default property alias items: menu.contentData
    readonly property alias menu: menu

    implicitWidth: 200
    implicitHeight: 28
    activeFocusOnTab: true
    Accessible.role: Accessible.ComboBox
    Accessible.name: root.label !== "" ? root.label : root.title
    Accessible.description: root.title
    // A screen reader's Press opens the menu, as Space does.
    Accessible.onPressAction: root.open()

    function open() {
        menu.popup(root, 0, root.height + 4)
    }

    Keys.onPressed: event => {
        if (event.modifiers !== Qt.NoModifier && event.modifiers !== Qt.KeypadModifier)
            return
        switch (event.key) {
        case Qt.Key_Space:
        case Qt.Key_Return:
        case Qt.Key_Enter:
        case Qt.Key_Up:
        case Qt.Key_Down:
            event.accepted = true
            root.open()
        }
    }

    Rectangle {
        anchors.fill: parent
        radius: QB.playful ? 10 : 6
        color: QB.raised
        border.color: QB.line2
        border.width: QB.playful ? 1.5 : 1
    }

    Text {
        objectName: "title"
        anchors.fill: parent
        anchors.leftMargin: 10
        anchors.rightMargin: 24
        verticalAlignment: Text.AlignVCenter
        text: root.title
        font: QB.systemFont(13)
        color: root.dimmed ? QB.text3 : QB.text
        elide: Text.ElideRight
        maximumLineCount: 1
        textFormat: Text.PlainText
    }

    QBSymbol {
        objectName: "chevron"
        anchors.right: parent.right
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        symbol: "chevron.up.chevron.down"
        size: 9
        color: QB.text3
    }

    MouseArea {
        anchors.fill: parent
        onClicked: root.open()
    }

    QBFocusRing {
        shown: root.activeFocus
    }

    // It opens on the entry in force (QBMenu).
    QBMenu {
        id: menu
        background: Rectangle {
            implicitWidth: Math.max(root.width, 160)
            radius: QB.playful ? 10 : 6
            color: QB.raised
            border.color: QB.line2
            border.width: QB.playful ? 1.5 : 1
        }
    }
    QBFocusReturn {
        popup: menu
    }
}
