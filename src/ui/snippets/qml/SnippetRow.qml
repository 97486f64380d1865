import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Quillbox.Design
import Quillbox.Snippets

// One snippet in the list: tile, title with pin and slot, the content on
// one line. A click selects it; the right button opens its menu.
Item {
    id: root

    required property SnippetsViewModel model
    property string snippetId
    property string title
    property string contentLine
    property bool pinned
    property string slotText
    property bool selected

    implicitHeight: 50

    Rectangle {
        anchors.fill: parent
        radius: QB.playful ? 14 : 8
        color: root.selected ? QB.accentSoft : "transparent"
        border.color: root.selected ? QB.accentLine : "transparent"
        border.width: 1
    }

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        anchors.topMargin: 9
        anchors.bottomMargin: 9
        spacing: 12

        Rectangle {
            Layout.preferredWidth: 32
            Layout.preferredHeight: 32
            Layout.alignment: Qt.AlignTop
            radius: QB.playful ? 10 : 6
            color: QB.graySoft
            QBSymbol {
                anchors.centerIn: parent
                symbol: "curlybraces"
                size: 15
                color: QB.gray
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignTop
            spacing: 3

            RowLayout {
                Layout.fillWidth: true
                Layout.preferredHeight: 17
                spacing: 6
                Text {
                    objectName: "rowTitle"
                    Layout.fillWidth: true
                    text: root.title
                    font: QB.systemFont(13, Font.Medium)
                    color: QB.text
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    textFormat: Text.PlainText
                }
                QBSymbol {
                    objectName: "pinMark"
                    visible: root.pinned
                    symbol: "pin.fill"
                    size: 10
                    color: QB.text3
                }
                Text {
                    objectName: "slotBadge"
                    visible: root.slotText !== ""
                    text: root.slotText
                    font: QB.systemFont(11)
                    color: QB.text3
                    textFormat: Text.PlainText
                }
            }
            Text {
                objectName: "rowContent"
                Layout.fillWidth: true
                Layout.preferredHeight: 16
                text: root.contentLine
                font: QB.monoFont(12)
                color: QB.text2
                elide: Text.ElideRight
                maximumLineCount: 1
                textFormat: Text.PlainText
            }
        }
    }

    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        onClicked: (mouse) => {
            if (mouse.button === Qt.RightButton)
                menu.popup()
            else
                root.model.select(root.snippetId)
        }
    }

    QBMenu {
        id: menu
        QBMenuItem {
            text: "Copy"
            symbol: "doc.on.doc"
            onTriggered: root.model.copy(root.snippetId)
        }
        QBMenuItem {
            text: "Edit"
            symbol: "pencil"
            onTriggered: root.model.edit(root.snippetId)
        }
        QBMenuSeparator {}
        QBMenuItem {
            objectName: "pinItem"
            text: root.pinned ? "Unpin" : "Pin"
            symbol: root.pinned ? "pin.slash" : "pin"
            onTriggered: root.model.togglePin(root.snippetId)
        }
        QBMenuSeparator {}
        QBMenuItem {
            text: "Delete"
            symbol: "trash"
            onTriggered: root.model.requestDelete(root.snippetId)
        }
    }
}
