pragma ComponentBehavior: Bound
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
// selected clip, else "Select a clip". With `inParts` the list and the
// detail pane are made one at a time between events (each a ViewPart
// of its own); `made` tells when all are there.
RowLayout {
    id: root

    // The history, the pages of it shown and the list's title.
    required property MainWindowViewModel history
    required property HistoryPageModel pages
    required property string listTitle
    // The sort menu's order, the ticks of multi-selection and the rows' menu.
    required property HistoryFilterBar filterBar
    required property MultiSelection merge
    required property RowMenuModel rowMenu
    // The panes (the detail pane, the snippet sheet over a clip's text) and
    // the sheets the row menu opens.
    required property HistoryPanes panes
    required property HistorySheets sheets
    // What the right column shows (a HistoryStates.RightPane).
    required property int rightContent
    // A row dragged out of the window.
    signal dragRequested(Item row, string clipId)
    // The pane beside the list (detail, merge or "Select a clip").
    readonly property Item rightColumn: rightPane
    property bool inParts: false
    readonly property bool made: listPart.ready && detailPart.ready
    readonly property HistoryList list: listPart.item as HistoryList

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
                title: root.listTitle
                count: root.history.items.count
                counting: root.list === null || root.list.loading
                filterBar: root.filterBar
                merge: root.merge
            }
            QBHairline {}
            // A drag in the list does not move the window.
            Item {
                Layout.fillWidth: true
                Layout.fillHeight: true

                PreventWindowDrag {}
                ViewPart {
                    id: listPart
                    anchors.fill: parent
                    asynchronous: root.inParts
                    component: HistoryList {
                        objectName: "historyList"
                        history: root.history
                        pages: root.pages
                        merge: root.merge
                        clips: root.panes.clips
                        actions: root.panes.clipActions
                        menuModel: root.rowMenu
                        onDragRequested: (row, clipId) => root.dragRequested(row, clipId)
                    }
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
            visible: root.rightContent === HistoryStates.Empty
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
        ViewPart {
            id: detailPart
            anchors.fill: parent
            asynchronous: root.inParts
            component: DetailPane {
                objectName: "detailPane"
                visible: root.rightContent === HistoryStates.Detail
                clip: true
                model: root.panes.detail
                snippetEditorAvailable: true
            }
        }
        // "Save as snippet" of the detail pane (the selected clip) and of the
        // row menu (the clip of that row): the snippet editor over its text.
        SnippetEditorSheet {
            objectName: "clipSnippetEditor"
            editor: root.panes.clipSnippet
        }
        // The row menu's "Extract Text from Image".
        OCRResultSheet {
            objectName: "rowOcrSheet"
            clips: root.panes.clips
            clipId: root.sheets.ocrItemId
            shown: root.sheets.openSheet === HistoryStates.ImageText
            onCopyRequested: text => root.sheets.copyRecognisedText(text)
            onSaveRequested: text => root.sheets.saveRecognisedText(text)
            onDismissed: root.sheets.closeSheet(HistoryStates.ImageText)
        }
        // Made the first time multi-selection shows it.
        Loader {
            objectName: "mergePanel"
            readonly property bool shown: root.rightContent === HistoryStates.Merge
            anchors.fill: parent
            visible: shown
            onShownChanged: makePanel()
            Component.onCompleted: makePanel()
            function makePanel() {
                if (shown && status === Loader.Null)
                    setSource(Qt.resolvedUrl("MergePanel.qml"), {"model": root.merge})
            }
        }
    }
}
