import QtQuick
import QtQuick.Layouts
import Quillbox.Design
import Quillbox.Detail
import Quillbox.History
import Quillbox.Kit
import Quillbox.Sheets
import Quillbox.Snippets

// The list column (372 wide: header, hairline, list) beside the right
// column: the merge panel in multi-selection, else the detail pane of the
// selected clip, else "Select a clip".
RowLayout {
    id: root

    required property ModalWindowViewModel model
    // The pane beside the list (detail, merge or "Select a clip").
    readonly property Item rightColumn: rightPane

    spacing: 0

    Rectangle {
        Layout.preferredWidth: 372
        Layout.fillHeight: true
        color: QB.content

        ColumnLayout {
            anchors.fill: parent
            spacing: 0

            ListHeader {
                id: header
                objectName: "listHeader"
                Layout.fillWidth: true
                Layout.preferredHeight: 44
                model: root.model
            }
            QBHairline {}
            // A drag in the list does not move the window.
            Item {
                Layout.fillWidth: true
                Layout.fillHeight: true

                PreventWindowDrag {}
                HistoryList {
                    id: historyList
                    objectName: "historyList"
                    anchors.fill: parent
                    model: root.model
                }
            }
        }
    }
    QBHairline {
        vertical: true
    }

    Item {
        id: rightPane
        objectName: "rightColumn"
        Layout.fillWidth: true
        Layout.fillHeight: true

        // Nothing selected.
        Rectangle {
            objectName: "selectClip"
            anchors.fill: parent
            visible: root.model.rightPane === HistoryStates.Empty
            color: QB.raised

            Column {
                anchors.centerIn: parent
                spacing: 8

                QBSymbol {
                    anchors.horizontalCenter: parent.horizontalCenter
                    symbol: "tray"
                    size: 22
                    color: QB.text3
                }
                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: "Select a clip"
                    font: QB.systemFont(13, Font.DemiBold)
                    color: QB.text
                }
            }
        }
        DetailPane {
            id: detailPane
            objectName: "detailPane"
            anchors.fill: parent
            visible: root.model.rightPane === HistoryStates.Detail
            clip: true
            model: root.model.panes.detail
            snippetEditorAvailable: true
        }
        // "Save as snippet" of the detail pane (the selected clip) and of the
        // row menu (the clip of that row): the snippet editor over its text.
        SnippetEditorSheet {
            objectName: "clipSnippetEditor"
            editor: root.model.panes.clipSnippet
        }
        // The row menu's "Extract Text from Image".
        OCRResultSheet {
            objectName: "rowOcrSheet"
            clips: root.model.panes.clips
            clipId: root.model.sheets.ocrItemId
            shown: root.model.sheets.openSheet === HistoryStates.ImageText
            onCopyRequested: text => root.model.sheets.copyRecognisedText(text)
            onSaveRequested: text => root.model.sheets.saveRecognisedText(text)
            onDismissed: root.model.sheets.closeSheet(HistoryStates.ImageText)
        }
        MergePanel {
            objectName: "mergePanel"
            anchors.fill: parent
            visible: root.model.rightPane === HistoryStates.Merge
            model: root.model.merge
        }
    }
}
