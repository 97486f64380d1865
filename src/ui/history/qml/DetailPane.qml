import QtQuick
import QtQuick.Layouts
import Quillbox.Design
import Quillbox.History

// The detail pane of the selected clip (`clipId`), filling the right column.
// Stand-in until the detail pane is built: the clip's title (masked where the
// clip is), what it is, and where and when it was copied.
Rectangle {
    id: root

    required property ModalWindowViewModel model
    required property string clipId
    readonly property HistoryListModel items: root.model.history.items
    readonly property int row: root.model.history.selectedIndex

    // A role of the selected row, read again whenever the selection changes.
    function value(role: int): var {
        if (root.clipId === "" || root.row < 0 || root.row >= root.items.count)
            return ""
        return root.items.data(root.items.index(root.row, 0), role)
    }

    color: QB.raised

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 28
        spacing: 10

        Text {
            objectName: "detailTitle"
            Layout.fillWidth: true
            text: root.value(HistoryListModel.TitleRole)
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            maximumLineCount: 6
            elide: Text.ElideRight
            font: QB.uiFont(17, Font.DemiBold)
            color: QB.text
        }
        Text {
            Layout.fillWidth: true
            visible: text !== ""
            text: root.value(HistoryListModel.SubtitleRole)
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font: QB.systemFont(12)
            color: QB.text2
        }
        QBHairline {}
        GridLayout {
            columns: 2
            columnSpacing: 16
            rowSpacing: 6

            Text { text: "App"; font: QB.systemFont(12); color: QB.text3 }
            Text {
                text: root.value(HistoryListModel.SourceAppNameRole) || "Unknown"
                textFormat: Text.PlainText
                font: QB.systemFont(12)
                color: QB.text
            }
            Text { text: "Copied"; font: QB.systemFont(12); color: QB.text3 }
            Text {
                text: root.value(HistoryListModel.ShortTimeRole)
                font: QB.systemFont(12)
                color: QB.text
            }
            Text { text: "Size"; font: QB.systemFont(12); color: QB.text3 }
            Text {
                text: root.value(HistoryListModel.FormattedSizeRole)
                font: QB.systemFont(12)
                color: QB.text
            }
        }
        Item {
            Layout.fillHeight: true
        }
    }
}
