import QtQuick
import Quillbox.Design

// One tag in its tag colours, optionally with a small remove button (a Tab
// stop: Space, Return or a screen reader's Press remove the tag).
Rectangle {
    id: root

    property string tag
    // Shows the remove button, which emits removeClicked().
    property bool removable: false
    signal removeClicked()

    readonly property var colors: QB.look.tagColors(tag)

    implicitWidth: row.implicitWidth + 14
    implicitHeight: 18
    radius: height / 2
    color: colors.bg

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 4
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: root.tag
            font: QB.look.uiFont(11, QB.playful ? Font.DemiBold : Font.Medium)
            color: root.colors.fg
            maximumLineCount: 1
            textFormat: Text.PlainText
        }
        QBSymbol {
            id: remove
            anchors.verticalCenter: parent.verticalCenter
            visible: root.removable
            symbol: "xmark"
            size: 8
            color: root.colors.fg
            activeFocusOnTab: root.removable
            Accessible.role: Accessible.Button
            Accessible.name: "Remove tag " + root.tag
            Accessible.onPressAction: root.removeClicked()
            Keys.onSpacePressed: root.removeClicked()
            Keys.onReturnPressed: root.removeClicked()
            Keys.onEnterPressed: root.removeClicked()
            MouseArea {
                anchors.fill: parent
                anchors.margins: -4
                onClicked: root.removeClicked()
            }
            QBFocusRing {
                shown: remove.activeFocus
                inset: 3
                cornerRadius: 4
            }
        }
    }
}
