pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Quillbox.Design
import Quillbox.Kit
import Quillbox.Snippets

// The list column: header with the count and "New snippet", the search
// field, and the snippets grouped by collection, or the empty state.
Rectangle {
    id: root

    required property SnippetsViewModel model

    color: QB.content

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            Layout.preferredHeight: 44
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            spacing: 8

            Text {
                text: "Snippets"
                font: QB.playful ? QB.fredoka(13, Font.DemiBold) : QB.systemFont(13, Font.DemiBold)
                color: QB.text
            }
            Text {
                objectName: "snippetCount"
                text: root.model.totalCount
                font: QB.systemFont(12)
                color: QB.text3
            }
            Item { Layout.fillWidth: true }
            QBButton {
                objectName: "newSnippet"
                text: "New snippet"
                symbol: "plus"
                kind: QBButton.Secondary
                buttonHeight: 24
                hPadding: 12
                font: QB.look.uiFont(12, Font.Medium)
                onClicked: root.model.newSnippet()
            }
        }
        QBHairline {}

        QBSearchField {
            objectName: "snippetSearch"
            Layout.fillWidth: true
            Layout.preferredHeight: 28
            Layout.topMargin: 10
            Layout.leftMargin: 12
            Layout.rightMargin: 12
            Layout.bottomMargin: 2
            placeholder: "Search snippets"
            accessibleName: "Search snippets"
            radius: 7
            text: root.model.searchText
            onTextChanged: root.model.searchText = text
            // Return pastes the selected snippet, as everywhere in the window.
            onSubmitted: root.model.paste(root.model.selectedId)
            // Ctrl+C copies it (the Copy button's key) unless text is selected here.
            onKeyPressed: (event) => {
                if (event.key === Qt.Key_C && event.modifiers === Qt.ControlModifier && !hasSelectedText
                        && root.model.hasDetail) {
                    root.model.copy(root.model.selectedId)
                    event.accepted = true
                }
            }
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            // A drag in the list does not move the window.
            PreventWindowDrag {}

            ListView {
                id: list
                objectName: "snippetRows"
                anchors.fill: parent
                anchors.leftMargin: 8
                anchors.rightMargin: 8
                visible: !root.model.listEmpty
                clip: true
                spacing: 2
                bottomMargin: 8
                boundsBehavior: Flickable.StopAtBounds
                model: root.model.list
                ScrollBar.vertical: ScrollBar {
                    policy: list.contentHeight > list.height ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
                }

                delegate: Item {
                    id: entry
                    required property int rowKind
                    required property string snippetId
                    required property string title
                    required property string contentLine
                    required property bool pinned
                    required property string slotText
                    required property bool selected

                    width: ListView.view.width
                    height: rowKind === SnippetListModel.HeaderRow ? groupHeader.implicitHeight : row.implicitHeight

                    Text {
                        id: groupHeader
                        objectName: "groupHeader"
                        visible: entry.rowKind === SnippetListModel.HeaderRow
                        width: parent.width
                        topPadding: 12
                        leftPadding: 12
                        rightPadding: 12
                        bottomPadding: 4
                        text: entry.title
                        font: QB.playful ? QB.fredoka(11, Font.DemiBold) : QB.systemFont(11, Font.DemiBold)
                        color: QB.text3
                        elide: Text.ElideRight
                        textFormat: Text.PlainText
                    }
                    SnippetRow {
                        id: row
                        visible: entry.rowKind === SnippetListModel.SnippetRow
                        width: parent.width
                        model: root.model
                        snippetId: entry.snippetId
                        title: entry.title
                        contentLine: entry.contentLine
                        pinned: entry.pinned
                        slotText: entry.slotText
                        selected: entry.selected
                    }
                }
            }

            Column {
                objectName: "emptyList"
                anchors.centerIn: parent
                width: parent.width
                visible: root.model.listEmpty
                spacing: 10

                QBSymbol {
                    anchors.horizontalCenter: parent.horizontalCenter
                    symbol: "curlybraces"
                    size: 22
                    color: QB.text3
                }
                Text {
                    objectName: "emptyTitle"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: root.model.emptyTitle
                    font: QB.playful ? QB.fredoka(13, Font.DemiBold) : QB.systemFont(13, Font.DemiBold)
                    color: QB.text
                }
                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: 240
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.WordWrap
                    text: "Reusable text with {{date}}, {{time}} and {{clipboard}} placeholders."
                    font: QB.systemFont(12)
                    color: QB.text2
                    textFormat: Text.PlainText
                }
                QBButton {
                    objectName: "emptyNewSnippet"
                    anchors.horizontalCenter: parent.horizontalCenter
                    visible: root.model.totalCount === 0
                    text: "New snippet"
                    symbol: "plus"
                    kind: QBButton.Primary
                    buttonHeight: 28
                    hPadding: 12
                    onClicked: root.model.newSnippet()
                }
            }
        }
    }
}
