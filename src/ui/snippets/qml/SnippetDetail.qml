pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Quillbox.Design
import Quillbox.Kit
import Quillbox.Snippets

// The selected snippet: header with badge, meta line and actions; the title,
// its Template and what it pastes as right now, and its facts; Paste, Copy
// and Edit at the foot.
Item {
    id: root

    required property SnippetsViewModel model

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            Layout.preferredHeight: 44
            Layout.leftMargin: 24
            Layout.rightMargin: 16
            spacing: 8

            Rectangle {
                implicitWidth: badge.implicitWidth + 16
                implicitHeight: 22
                radius: QB.playful ? 10 : 6
                color: QB.graySoft
                Row {
                    id: badge
                    anchors.centerIn: parent
                    spacing: 5
                    QBSymbol {
                        anchors.verticalCenter: parent.verticalCenter
                        symbol: "curlybraces"
                        size: 10
                        color: QB.gray
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: "Snippet"
                        font: QB.systemFont(11, Font.DemiBold)
                        color: QB.gray
                    }
                }
            }
            Text {
                objectName: "metaLine"
                Layout.fillWidth: true
                text: root.model.metaLine
                font: QB.systemFont(12)
                color: QB.text2
                elide: Text.ElideRight
                maximumLineCount: 1
                textFormat: Text.PlainText
            }
            QBIconButton {
                objectName: "pinButton"
                symbol: root.model.pinned ? "pin.fill" : "pin"
                help: root.model.pinned ? "Unpin" : "Pin"
                tint: root.model.pinned ? QB.accentText : undefined
                onClicked: root.model.togglePin(root.model.selectedId)
            }
            QBIconButton {
                objectName: "editButton"
                symbol: "pencil"
                help: "Edit (Ctrl+E)"
                onClicked: root.model.editSelected()
            }
            QBIconButton {
                objectName: "duplicateButton"
                symbol: "plus.square.on.square"
                help: "Duplicate"
                onClicked: root.model.duplicate(root.model.selectedId)
            }
            QBIconButton {
                objectName: "deleteButton"
                symbol: "trash"
                help: "Delete"
                onClicked: root.model.requestDelete(root.model.selectedId)
            }
        }

        Flickable {
            id: body
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            contentWidth: width
            contentHeight: content.implicitHeight + 28
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {
                policy: body.contentHeight > body.height ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
            }

            // A press on the body never moves the window.
            PreventWindowDrag {}

            ColumnLayout {
                id: content
                x: 24
                y: 8
                width: body.width - 48
                spacing: 20

                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 6
                    Text {
                        objectName: "detailTitle"
                        Layout.fillWidth: true
                        text: root.model.detailTitle
                        font.family: QB.playful ? QB.fredoka(20, Font.DemiBold).family : QB.systemFont(20).family
                        font.pixelSize: 20
                        font.weight: Font.DemiBold
                        font.letterSpacing: -0.2
                        color: QB.text
                        wrapMode: Text.Wrap
                        maximumLineCount: 3
                        elide: Text.ElideRight
                        textFormat: Text.PlainText
                    }
                    Text {
                        objectName: "countsText"
                        text: root.model.countsText
                        font: QB.systemFont(12)
                        color: QB.text2
                        textFormat: Text.PlainText
                    }
                }

                SnippetCard {
                    objectName: "templateCard"
                    Layout.fillWidth: true
                    title: "Template"
                    fill: QB.content
                    Column {
                        x: 16
                        y: 14
                        width: parent.width - 32
                        height: implicitHeight + 28
                        spacing: 4
                        Repeater {
                            model: root.model.lines
                            delegate: Flow {
                                id: templateLine
                                required property SnippetChunkModel chunks
                                width: parent.width
                                height: Math.max(22, implicitHeight)
                                Repeater {
                                    model: templateLine.chunks
                                    delegate: SnippetChunk {
                                        template: true
                                        maxWidth: templateLine.width
                                    }
                                }
                            }
                        }
                    }
                }

                SnippetCard {
                    objectName: "previewCard"
                    Layout.fillWidth: true
                    title: "Pastes as"
                    symbol: "eye"
                    trailing: root.model.clipboardNow
                    fill: QB.win
                    Column {
                        x: 16
                        y: 12
                        width: parent.width - 32
                        height: implicitHeight + 26
                        spacing: 4
                        Repeater {
                            model: root.model.lines
                            delegate: Flow {
                                id: previewLine
                                required property SnippetChunkModel chunks
                                width: parent.width
                                Repeater {
                                    model: previewLine.chunks
                                    delegate: SnippetChunk {
                                        template: false
                                        maxWidth: previewLine.width
                                    }
                                }
                            }
                        }
                    }
                }

                ColumnLayout {
                    objectName: "metaTable"
                    Layout.fillWidth: true
                    spacing: 0
                    SnippetMetaRow {
                        label: "Collection"
                        value: root.model.collectionText
                        divider: true
                    }
                    SnippetMetaRow {
                        label: "Quick paste"
                        value: root.model.slotKeys.length > 0 ? "" : "None"
                        keys: root.model.slotKeys
                        divider: true
                    }
                    SnippetMetaRow {
                        label: "Created"
                        value: root.model.createdText
                        divider: true
                    }
                    SnippetMetaRow {
                        label: "Updated"
                        value: root.model.updatedText
                        divider: false
                    }
                }
            }
        }

        QBBottomBar {
            Layout.preferredHeight: 60
            QBButton {
                objectName: "pasteSnippet"
                text: root.model.pasteTitle
                shortcut: "Enter"
                kind: QBButton.Primary
                buttonHeight: 32
                hPadding: 14
                Layout.maximumWidth: 260
                onClicked: root.model.paste(root.model.selectedId)
            }
            QBButton {
                objectName: "copySnippet"
                text: "Copy"
                shortcut: "Ctrl+C"
                kind: QBButton.Secondary
                buttonHeight: 32
                hPadding: 12
                onClicked: root.model.copy(root.model.selectedId)
            }
            QBButton {
                objectName: "editSnippet"
                text: "Edit"
                shortcut: "Ctrl+E"
                kind: QBButton.Secondary
                buttonHeight: 32
                hPadding: 12
                onClicked: root.model.editSelected()
            }
            Item { Layout.fillWidth: true }
            Text {
                Layout.minimumWidth: 0
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignRight
                text: "Placeholders fill in when you paste"
                font: QB.systemFont(12)
                color: QB.text3
                elide: Text.ElideRight
                textFormat: Text.PlainText
            }
        }
    }
}
