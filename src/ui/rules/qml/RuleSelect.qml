import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Quillbox.Design

// A pop-up menu button of the rule views: an optional leading view, the
// title and an up-down chevron on a raised, outlined field. A click emits
// opening() and then shows `menu` below the button. Without `fixedWidth`
// it stretches across its layout cell. A screen reader reads it as a combo
// box named by `label` (what it chooses), the choice as its description.
Item {
    id: root

    property string title
    property string label
    property real fixedWidth: -1
    property real fontSize: 13
    property Menu menu: null
    property string help
    default property alias leading: leadingSlot.data
    readonly property bool hovered: area.containsMouse
    signal opening()

    activeFocusOnTab: true
    Accessible.role: Accessible.ComboBox
    Accessible.name: root.label !== "" ? root.label : root.title
    Accessible.description: root.label !== "" ? root.title : ""
    Keys.onSpacePressed: open()
    Accessible.onPressAction: open()
    // Return presses it too; Ctrl+Return goes on to the sheet's Save.
    Keys.onPressed: event => {
        if ((event.key === Qt.Key_Return || event.key === Qt.Key_Enter)
                && (event.modifiers & ~Qt.KeypadModifier) === Qt.NoModifier) {
            event.accepted = true
            open()
        }
    }

    implicitWidth: fixedWidth >= 0 ? fixedWidth : row.implicitWidth + 20
    implicitHeight: 28
    Layout.preferredWidth: fixedWidth >= 0 ? fixedWidth : -1
    Layout.maximumWidth: fixedWidth >= 0 ? fixedWidth : Infinity
    Layout.fillWidth: fixedWidth < 0
    Layout.preferredHeight: 28

    QBToolTip {
        shown: root.hovered && root.help !== ""
        text: root.help
    }

    function open() {
        opening()
        if (menu)
            menu.popup(root, 0, root.height + 4)
    }

    Rectangle {
        anchors.fill: parent
        radius: QB.playful ? 10 : 6
        color: QB.raised
        border.color: QB.line2
        border.width: 1
    }
    QBFocusRing {
        shown: root.activeFocus
    }
    QBFocusReturn {
        popup: root.menu
    }

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.leftMargin: 10
        anchors.rightMargin: 10
        spacing: 6

        Item {
            id: leadingSlot
            visible: children.length > 0
            implicitWidth: childrenRect.width
            implicitHeight: childrenRect.height
            Layout.alignment: Qt.AlignVCenter
        }
        Text {
            objectName: "title"
            Layout.fillWidth: true
            text: root.title
            textFormat: Text.PlainText
            font: QB.systemFont(root.fontSize)
            // A long title shrinks a little before it is cut.
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: Math.round(root.fontSize * 0.85)
            color: QB.text
            elide: Text.ElideRight
            maximumLineCount: 1
        }
        QBSymbol {
            symbol: "chevron.up.chevron.down"
            size: 9
            color: QB.text3
        }
    }

    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        onClicked: {
            root.forceActiveFocus()
            root.open()
        }
    }
}
