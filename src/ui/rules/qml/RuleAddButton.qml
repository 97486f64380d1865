import QtQuick
import QtQuick.Layouts
import Quillbox.Design

// "Add condition": a plain button that opens the condition menu and looks
// open (filled and outlined) while it is. Space or Return also press it.
Rectangle {
    id: root

    property string text
    property bool open: false
    signal clicked()

    implicitWidth: row.implicitWidth + (open ? 24 : 12)
    implicitHeight: 28
    radius: QB.playful ? 10 : 6
    color: open ? QB.field : "transparent"
    border.color: QB.line2
    border.width: open ? 1 : 0
    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: root.text

    QBFocusRing {
        shown: root.activeFocus
    }

    Keys.onSpacePressed: clicked()
    Accessible.onPressAction: clicked()
    // Return presses it too; Ctrl+Return goes on to the sheet's Save.
    Keys.onPressed: event => {
        if ((event.key === Qt.Key_Return || event.key === Qt.Key_Enter)
                && (event.modifiers & ~Qt.KeypadModifier) === Qt.NoModifier) {
            event.accepted = true
            clicked()
        }
    }

    RowLayout {
        id: row
        anchors.centerIn: parent
        spacing: 6
        QBSymbol {
            symbol: "plus"
            size: 12
            color: QB.text
        }
        Text {
            text: root.text
            textFormat: Text.PlainText
            font: QB.systemFont(12, Font.Medium)
            color: QB.text2
        }
    }

    MouseArea {
        anchors.fill: parent
        onClicked: root.clicked()
    }
}
