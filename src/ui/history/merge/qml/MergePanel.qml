pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Quillbox.Clips
import Quillbox.Design
import Quillbox.History

// The merge panel of multi-selection, in the right column: the ticked clips
// in list order, a preview of what merging them makes, a warning about
// images and files, and Merge, Copy, Delete and Cancel. The work is the
// multi-selection's.
Rectangle {
    id: root

    required property MultiSelection model
    readonly property MergeSelectionModel selection: root.model.mergeSelection
    readonly property int cardRadius: QB.playful ? 16 : 10

    color: QB.raised

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        // Header: how many are ticked, and how ticking works.
        RowLayout {
            Layout.fillWidth: true
            Layout.preferredHeight: 44
            Layout.leftMargin: 24
            Layout.rightMargin: 16
            spacing: 8

            Rectangle {
                objectName: "selectedPill"
                implicitWidth: pill.implicitWidth + 16
                implicitHeight: 22
                radius: QB.playful ? 10 : 6
                color: QB.accentSoft

                Row {
                    id: pill
                    anchors.centerIn: parent
                    spacing: 5
                    QBSymbol {
                        anchors.verticalCenter: parent.verticalCenter
                        symbol: "checkmark.square"
                        size: 11
                        color: QB.accentText
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: root.selection.selectedText
                        font: QB.systemFont(11, Font.DemiBold)
                        color: QB.accentText
                    }
                }
            }
            Text {
                Layout.fillWidth: true
                text: "Click rows to add or remove · Shift-click selects a range"
                font: QB.systemFont(12)
                color: QB.text2
                elide: Text.ElideRight
            }
        }

        Flickable {
            id: scroller
            objectName: "mergeScroller"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            contentWidth: width
            contentHeight: body.implicitHeight + 28
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar { Accessible.name: "Selected items" }

            ColumnLayout {
                id: body
                x: 24
                y: 8
                width: scroller.width - 48
                spacing: 20

                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 6
                    Text {
                        objectName: "mergeHeadline"
                        Layout.fillWidth: true
                        text: root.selection.headline
                        font.family: QB.look.uiFont(20, Font.DemiBold).family
                        font.pixelSize: 20
                        font.weight: Font.DemiBold
                        font.letterSpacing: -0.2
                        color: QB.text
                        elide: Text.ElideRight
                    }
                    Text {
                        Layout.fillWidth: true
                        text: "Joined in list order, one item per line, and saved as a new text item from “Quillbox (Merged)”. The originals stay in your history."
                        font: QB.systemFont(12)
                        color: QB.text2
                        wrapMode: Text.Wrap
                    }
                }

                Banner {
                    objectName: "nonTextWarning"
                    visible: root.selection.warning !== ""
                    text: root.selection.warning
                    symbol: "exclamationmark.triangle"
                    tint: QB.yellow
                    fill: QB.yellowSoft
                }
                Banner {
                    objectName: "mergeError"
                    visible: root.model.mergeError !== ""
                    text: root.model.mergeError
                    symbol: "exclamationmark.triangle"
                    tint: QB.red
                    fill: QB.redSoft
                }

                ColumnLayout {
                    objectName: "selectedSection"
                    Layout.fillWidth: true
                    visible: root.selection.count > 0
                    spacing: 8

                    Caption { text: "Selected, in list order" }
                    Card {
                        Column {
                            width: parent.width
                            Repeater {
                                objectName: "selectedRows"
                                model: root.selection
                                delegate: SelectedRow {}
                            }
                        }
                    }
                }

                ColumnLayout {
                    objectName: "previewSection"
                    Layout.fillWidth: true
                    visible: root.selection.count > 0
                    spacing: 8

                    Caption { text: "Preview" }
                    Card {
                        Column {
                            width: parent.width

                            Item {
                                width: parent.width
                                height: 36
                                RowLayout {
                                    anchors.fill: parent
                                    anchors.leftMargin: 14
                                    anchors.rightMargin: 14
                                    spacing: 6
                                    QBSymbol {
                                        symbol: "text.alignleft"
                                        size: 11
                                        color: QB.text2
                                    }
                                    Text {
                                        text: "Result · plain text"
                                        font: QB.systemFont(11, Font.DemiBold)
                                        color: QB.text2
                                    }
                                    Item {
                                        Layout.fillWidth: true
                                    }
                                    Text {
                                        objectName: "resultCounts"
                                        text: root.selection.resultCounts
                                        font: QB.systemFont(11)
                                        color: QB.text3
                                    }
                                }
                                QBHairline {
                                    anchors.bottom: parent.bottom
                                }
                            }
                            Column {
                                x: 14
                                width: parent.width - 28
                                topPadding: 12
                                bottomPadding: 14
                                spacing: 8
                                Repeater {
                                    objectName: "previewRows"
                                    model: root.selection
                                    delegate: PreviewRow {}
                                }
                            }
                        }
                    }
                }
            }
        }

        QBBottomBar {
            Layout.preferredHeight: 60
            implicitHeight: 60

            QBButton {
                id: mergeButton
                objectName: "mergeButton"
                kind: QBButton.Primary
                buttonHeight: 32
                hPadding: 14
                symbol: "arrow.triangle.merge"
                text: root.selection.mergeTitle
                enabled: root.selection.canMerge
                opacity: enabled ? 1 : 0.5
                QBToolTip {
                    shown: mergeButton.hovered && root.selection.nonTextCount > 0
                    text: "Only text items can be merged"
                }
                hoverEnabled: true
                onClicked: root.model.mergeSelected()
            }
            QBButton {
                objectName: "mergeCopyButton"
                kind: QBButton.Secondary
                buttonHeight: 32
                hPadding: 12
                text: "Copy"
                shortcut: "Ctrl+C"
                enabled: root.selection.count > 0
                onClicked: root.model.copySelected()
            }
            QBButton {
                objectName: "mergeDeleteButton"
                kind: QBButton.Destructive
                buttonHeight: 32
                hPadding: 12
                symbol: "trash"
                text: "Delete"
                shortcut: "Ctrl+Backspace"
                enabled: root.selection.count > 0
                onClicked: root.model.deleteSelected()
            }
            Item {
                Layout.fillWidth: true
            }
            QBButton {
                objectName: "mergeCancelButton"
                kind: QBButton.Ghost
                buttonHeight: 32
                hPadding: 12
                text: "Cancel"
                shortcut: "Esc"
                onClicked: root.model.exitMultiSelect()
            }
        }
    }

    component Caption: Text {
        font: QB.look.uiFont(12, Font.DemiBold)
        color: QB.text2
    }

    component Card: Rectangle {
        Layout.fillWidth: true
        implicitHeight: childrenRect.height
        radius: root.cardRadius
        color: QB.content
        border.color: QB.line
        border.width: 1
        clip: true
    }

    component Banner: Rectangle {
        id: banner
        property string text
        property string symbol
        property color tint
        property color fill
        Layout.fillWidth: true
        implicitHeight: bannerRow.implicitHeight + 20
        radius: QB.playful ? 14 : 8
        color: banner.fill

        RowLayout {
            id: bannerRow
            anchors.fill: parent
            anchors.margins: 10
            spacing: 8
            QBSymbol {
                Layout.alignment: Qt.AlignTop
                symbol: banner.symbol
                size: 12
                color: banner.tint
            }
            Text {
                Layout.fillWidth: true
                text: banner.text
                font: QB.systemFont(12)
                color: QB.text
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
            }
        }
    }

    component SelectedRow: Item {
        id: row
        required property int index
        required property int position
        required property string title
        required property string meta
        required property string kind
        required property int tileStyle
        required property color tileColor
        required property string tileDetector
        required property string tileThumbnail

        objectName: "selectedRow" + index
        width: parent ? parent.width : 0
        height: 48

        QBHairline {
            visible: row.index > 0
            x: 60
            width: parent.width - 60
        }
        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 14
            anchors.rightMargin: 14
            spacing: 12

            Rectangle {
                implicitWidth: 20
                implicitHeight: 20
                radius: 10
                color: QB.graySoft
                Text {
                    anchors.centerIn: parent
                    text: row.position
                    font: QB.look.uiFont(11, Font.DemiBold)
                    color: QB.text2
                }
            }
            ClipTile {
                tileStyle: row.tileStyle
                kind: row.kind
                swatch: row.tileColor
                detector: row.tileDetector
                thumbnail: row.tileThumbnail
                size: 28
                iconSize: 14
                thumbnailRadius: QB.playful ? 10 : 6
                thumbnailFill: QB.field
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                Text {
                    Layout.fillWidth: true
                    text: row.title
                    font: QB.systemFont(13, Font.Medium)
                    color: QB.text
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    textFormat: Text.PlainText
                }
                Text {
                    Layout.fillWidth: true
                    text: row.meta
                    font: QB.systemFont(11)
                    color: QB.text3
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    textFormat: Text.PlainText
                }
            }
        }
    }

    component PreviewRow: RowLayout {
        id: preview
        required property int index
        required property int position
        required property string previewText

        objectName: "previewRow" + index
        width: parent ? parent.width : 0
        spacing: 12

        Text {
            Layout.preferredWidth: 14
            Layout.alignment: Qt.AlignTop
            text: preview.position
            font: QB.monoFont(12)
            color: QB.text3
        }
        TextEdit {
            id: previewEdit
            Layout.fillWidth: true
            Layout.preferredHeight: Math.min(implicitHeight, lineMetrics.lineSpacing * 6 + 1)
            Layout.alignment: Qt.AlignTop
            text: preview.previewText
            font: QB.monoFont(12)
            color: QB.text
            selectionColor: QB.accentSoft
            selectedTextColor: QB.text
            wrapMode: TextEdit.Wrap
            textFormat: TextEdit.PlainText
            readOnly: true
            selectByMouse: true
            activeFocusOnPress: false
            clip: true
            FontMetrics {
                id: lineMetrics
                font: previewEdit.font
            }
        }
    }
}
