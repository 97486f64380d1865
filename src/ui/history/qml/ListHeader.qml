import QtQuick
import QtQuick.Layouts
import Quillbox.Design
import Quillbox.History

// The list header (44 high): the list's title and how many clips it holds.
// Stand-in until the header with its sort menu and multi-selection is built.
Item {
    id: root

    required property ModalWindowViewModel model

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        spacing: 8

        Text {
            objectName: "listTitle"
            text: root.model.listTitle
            font: QB.uiFont(13, Font.DemiBold)
            color: QB.text
            elide: Text.ElideRight
            maximumLineCount: 1
            textFormat: Text.PlainText
        }
        Text {
            objectName: "listCount"
            text: root.model.history.items.count
            font: QB.systemFont(12)
            color: QB.text3
        }
        Item {
            Layout.fillWidth: true
        }
    }
}
