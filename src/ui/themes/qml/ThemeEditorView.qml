pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Quillbox.Design
import Quillbox.Themes

// The theme editor, 780 x 680: name and base, the light and dark colour of
// each slot, and a live preview of the draft with its type chips and
// contrast grades. Escape cancels, Ctrl+Enter saves.
QBSheet {
    id: root

    required property ThemeEditorViewModel editor

    implicitWidth: 780
    implicitHeight: 680

    fillsHeight: true
    bodyTopMargin: 0
    bodyBottomMargin: 0
    bodyHorizontalMargin: 0
    bodySpacing: 0

    symbol: "paintpalette"
    // The keys start in the name.
    initialFocus: nameField
    title: root.editor.title
    subtitle: root.editor.subtitle
    acceptText: "Save theme"
    acceptObjectName: "saveButton"
    cancelShortcut: "Esc"
    cancelObjectName: "cancelButton"
    acceptModifiers: Qt.ControlModifier
    onAccepted: root.editor.save()
    // The colour popover takes Escape first.
    onCancelled: if (root.editor.popover === null) root.editor.cancel()

    // The keys work wherever the focus is in the window.
    Shortcut {
        sequence: "Escape"
        enabled: root.editor.popover === null
        onActivated: root.cancelled()
    }
    Shortcut {
        sequences: ["Ctrl+Return", "Ctrl+Enter"]
        onActivated: root.accepted()
    }

    footerLeading: [
        QBButton {
            id: resetButton
            objectName: "resetButton"
            text: "Reset to base"
            symbol: "arrow.counterclockwise"
            kind: QBButton.Ghost
            buttonHeight: 28
            hPadding: 8
            hoverEnabled: true
            onClicked: root.editor.resetToBase()
            QBToolTip {
                shown: resetButton.hovered
                text: root.editor.resetHelp
                delay: 800
            }
        },
        Item {
            Layout.fillWidth: true
        }
    ]

    RowLayout {
        Layout.fillWidth: true
        Layout.fillHeight: true
        spacing: 0

        // Editor pane.
        ColumnLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.leftMargin: 20
            Layout.rightMargin: 20
            Layout.topMargin: 16
            Layout.bottomMargin: 16
            spacing: 14

            RowLayout {
                Layout.fillWidth: true
                spacing: 14
                ColumnLayout {
                    Layout.fillWidth: true
                    Layout.alignment: Qt.AlignBottom
                    spacing: 6
                    QBFieldLabel { text: "Name" }
                    QBTextField {
                        id: nameField
                        objectName: "nameField"
                        label: "Name"
                        Layout.fillWidth: true
                        implicitHeight: 30
                        elide: Text.ElideRight
                        placeholderText: "Theme name"
                        text: root.editor.name
                        onTextEdited: root.editor.name = text
                    }
                }
                ColumnLayout {
                    Layout.alignment: Qt.AlignBottom
                    spacing: 6
                    QBFieldLabel { text: "Base" }
                    QBSegmented {
                        objectName: "baseChooser"
                        label: "Base"
                        implicitHeight: 30
                        options: [["classic", "Classic"], ["playful", "Playful"]]
                        selection: root.editor.base
                        onActivated: value => root.editor.base = value
                    }
                }
            }

            // The colour table.
            Rectangle {
                objectName: "tokenTable"
                Layout.fillWidth: true
                Layout.fillHeight: true
                radius: QB.playful ? 16 : 10
                color: QB.raised
                border.color: QB.line
                border.width: QB.playful ? 1.5 : 1
                clip: true

                ColumnLayout {
                    anchors.fill: parent
                    anchors.margins: parent.border.width
                    spacing: 0
                    RowLayout {
                        Layout.fillWidth: true
                        Layout.preferredHeight: 28
                        Layout.leftMargin: 12
                        Layout.rightMargin: 12
                        spacing: 8
                        Text {
                            Layout.preferredWidth: 120
                            text: "Color"
                            font: QB.systemFont(11, Font.Medium)
                            color: QB.text3
                            textFormat: Text.PlainText
                        }
                        Row {
                            Layout.preferredWidth: 120
                            spacing: 4
                            QBSymbol { anchors.verticalCenter: parent.verticalCenter; symbol: "sun.max"; size: 11; color: QB.text3 }
                            Text { text: "Light"; font: QB.systemFont(11, Font.Medium); color: QB.text3; textFormat: Text.PlainText }
                        }
                        Row {
                            Layout.fillWidth: true
                            spacing: 4
                            QBSymbol { anchors.verticalCenter: parent.verticalCenter; symbol: "moon"; size: 11; color: QB.text3 }
                            Text { text: "Dark"; font: QB.systemFont(11, Font.Medium); color: QB.text3; textFormat: Text.PlainText }
                        }
                    }
                    QBHairline {}
                    ListView {
                        id: table
                        objectName: "tokenList"
                        Layout.fillWidth: true
                        Layout.fillHeight: true
                        clip: true
                        boundsBehavior: Flickable.StopAtBounds
                        // Every row is made, so that Tab reaches every cell;
                        // the focused one is scrolled into view.
                        cacheBuffer: 2000
                        model: root.editor.tokens
                        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AlwaysOn; Accessible.name: "Colors" }
                        delegate: Item {
                            id: row
                            required property int index
                            required property bool header
                            required property string title
                            required property string token
                            required property color light
                            required property color dark
                            required property string lightHex
                            required property string darkHex
                            required property bool open
                            required property bool lightSelected
                            required property bool darkSelected
                            width: table.width
                            height: row.header ? 24 : 28

                            Rectangle {
                                anchors.fill: parent
                                visible: row.header
                                color: QB.content
                                Text {
                                    x: 12
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: row.title
                                    font: QB.look.uiFont(11, Font.DemiBold)
                                    color: QB.text2
                                    textFormat: Text.PlainText
                                }
                                QBHairline { anchors.bottom: parent.bottom }
                            }
                            Rectangle {
                                anchors.fill: parent
                                visible: !row.header
                                color: row.open ? QB.accentSoft : "transparent"
                                RowLayout {
                                    anchors.fill: parent
                                    anchors.leftMargin: 12
                                    anchors.rightMargin: 12
                                    spacing: 8
                                    Text {
                                        Layout.preferredWidth: 120
                                        text: row.title
                                        font: row.open ? QB.look.uiFont(13, Font.DemiBold) : QB.systemFont(13)
                                        color: row.open ? QB.accentText : QB.text
                                        elide: Text.ElideRight
                                        textFormat: Text.PlainText
                                    }
                                    Item {
                                        Layout.preferredWidth: 120
                                        Layout.preferredHeight: 24
                                        ThemeColorCell {
                                            objectName: "cell-" + row.token + "-light"
                                            label: row.title
                                            onActiveFocusChanged: if (activeFocus) table.positionViewAtIndex(row.index, ListView.Contain)
                                            editor: root.editor
                                            token: row.token
                                            dark: false
                                            value: row.light
                                            hex: row.lightHex
                                            selected: row.lightSelected
                                        }
                                    }
                                    Item {
                                        Layout.fillWidth: true
                                        Layout.preferredHeight: 24
                                        ThemeColorCell {
                                            objectName: "cell-" + row.token + "-dark"
                                            label: row.title
                                            onActiveFocusChanged: if (activeFocus) table.positionViewAtIndex(row.index, ListView.Contain)
                                            editor: root.editor
                                            token: row.token
                                            dark: true
                                            value: row.dark
                                            hex: row.darkHex
                                            selected: row.darkSelected
                                        }
                                    }
                                }
                            }
                        }
                    }
                }
            }

            RowLayout {
                Layout.fillWidth: true
                spacing: 6
                QBSymbol {
                    Layout.alignment: Qt.AlignTop
                    Layout.topMargin: 1
                    symbol: "info.circle"
                    size: 11
                    color: QB.text3
                }
                Text {
                    Layout.fillWidth: true
                    text: "Soft fills, selection and text on the accent are derived from these colors automatically."
                    font: QB.systemFont(11)
                    color: QB.text3
                    wrapMode: Text.Wrap
                    textFormat: Text.PlainText
                }
            }
        }

        QBHairline { vertical: true }

        // Preview pane.
        Rectangle {
            objectName: "previewPane"
            Layout.preferredWidth: 330
            Layout.fillHeight: true
            color: QB.content
            ColumnLayout {
                anchors.fill: parent
                anchors.margins: 16
                spacing: 12
                RowLayout {
                    Layout.fillWidth: true
                    Text {
                        Layout.fillWidth: true
                        text: "Preview"
                        font: QB.look.uiFont(13, Font.DemiBold)
                        color: QB.text2
                        textFormat: Text.PlainText
                    }
                    QBSegmented {
                        objectName: "previewSide"
                        label: "Preview"
                        options: [[false, "Light"], [true, "Dark"]]
                        selection: root.editor.previewDark
                        onActivated: value => root.editor.previewDark = value
                    }
                }
                ThemeMiniHistory {
                    objectName: "miniHistory"
                    Layout.fillWidth: true
                    Layout.preferredHeight: 228
                    colors: root.editor.preview
                }
                Text {
                    text: "Content types"
                    font: QB.look.uiFont(13, Font.DemiBold)
                    color: QB.text2
                    textFormat: Text.PlainText
                }
                FlowLayout {
                    Layout.fillWidth: true
                    spacing: 6
                    Repeater {
                        model: root.editor.chips
                        ThemeTypeChip {
                            id: chip
                            required property string symbolName
                            required property string label
                            required property color fgLight
                            required property color fgDark
                            required property color bgLight
                            required property color bgDark
                            symbol: chip.symbolName
                            title: chip.label
                            fg: root.editor.previewDark ? chip.fgDark : chip.fgLight
                            bg: root.editor.previewDark ? chip.bgDark : chip.bgLight
                        }
                    }
                }
                Text {
                    text: "Contrast"
                    font: QB.look.uiFont(13, Font.DemiBold)
                    color: QB.text2
                    textFormat: Text.PlainText
                }
                ThemeContrastList {
                    objectName: "contrast"
                    Layout.fillWidth: true
                    model: root.editor.contrast
                }
                Item { Layout.fillHeight: true }
            }
        }
    }
}
