import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Quillbox.Design
import Quillbox.History

// Where the text-edit sheet of `model.editingItemId` stands over the window;
// its save goes to `model.saveEdit(text)`, its cancel clears `editingItemId`.
// Stand-in until the sheet is built: the text in a plain editor.
Item {
    id: root

    required property ModalWindowViewModel model
    readonly property bool open: root.model.editingItemId !== ""

    visible: open
    onOpenChanged: {
        if (open) {
            editor.text = root.model.editingText
            editor.forceActiveFocus()
        } else {
            root.model.searchFocused = true
        }
    }

    Rectangle {
        anchors.fill: parent
        radius: QB.playful ? 20 : 12
        color: Qt.rgba(0, 0, 0, 0.25)
        MouseArea {
            anchors.fill: parent
        }
    }
    Rectangle {
        anchors.centerIn: parent
        width: 520
        height: 360
        radius: QB.playful ? 18 : 12
        color: QB.raised
        border.color: QB.line2
        border.width: 1

        Keys.onEscapePressed: root.model.editingItemId = ""

        ColumnLayout {
            anchors.fill: parent
            anchors.margins: 18
            spacing: 12

            Text {
                text: "Edit item"
                font: QB.uiFont(15, Font.Bold)
                color: QB.text
            }
            ScrollView {
                Layout.fillWidth: true
                Layout.fillHeight: true
                TextArea {
                    id: editor
                    objectName: "editor"
                    wrapMode: TextEdit.Wrap
                    font: QB.systemFont(13)
                    color: QB.text
                    background: Rectangle {
                        color: QB.field
                        radius: 6
                    }
                }
            }
            RowLayout {
                Layout.alignment: Qt.AlignRight
                spacing: 8
                QBButton {
                    text: "Cancel"
                    onClicked: root.model.editingItemId = ""
                }
                QBButton {
                    objectName: "saveEdit"
                    text: "Save"
                    onClicked: root.model.saveEdit(editor.text)
                }
            }
        }
    }
}
