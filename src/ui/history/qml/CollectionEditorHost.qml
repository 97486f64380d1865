import QtQuick
import QtQuick.Layouts
import Quillbox.Design
import Quillbox.History

// Where the smart-collection editor stands over the window while
// `model.showCollectionEditor`: a new collection when `editingCollectionId`
// is empty, else that one. Deleting the collection there calls
// `model.collectionEditorDeleted()` first. Stand-in until the editor is built.
Item {
    id: root

    required property ModalWindowViewModel model

    visible: root.model.showCollectionEditor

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
        width: 420
        height: 160
        radius: QB.playful ? 18 : 12
        color: QB.raised
        border.color: QB.line2
        border.width: 1

        ColumnLayout {
            anchors.fill: parent
            anchors.margins: 18
            spacing: 12

            Text {
                text: root.model.editingCollectionId === "" ? "New smart collection" : "Edit smart collection"
                font: QB.uiFont(15, Font.Bold)
                color: QB.text
            }
            Item {
                Layout.fillHeight: true
            }
            QBButton {
                Layout.alignment: Qt.AlignRight
                text: "Close"
                onClicked: root.model.showCollectionEditor = false
            }
        }
    }
}
