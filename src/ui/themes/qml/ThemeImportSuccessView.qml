pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import Quillbox.Design
import Quillbox.Themes

// The report of an imported theme: the theme in light and dark, its type
// colours, how many colours the file gave, and that the app theme stays.
// Escape is "Done", Ctrl+Enter "Use now".
QBSheet {
    id: root

    required property ThemeSettingsModel model
    required property ThemeSheet sheet

    implicitWidth: 460
    radius: QB.playful ? 16 : 10
    bodyTopMargin: 16
    bodyBottomMargin: 18
    bodySpacing: 14

    title: root.sheet.title
    cancelText: "Done"
    cancelObjectName: "doneButton"
    acceptText: "Use now"
    acceptObjectName: "useNowButton"
    acceptModifiers: Qt.ControlModifier
    onAccepted: root.model.useImported()
    onCancelled: root.model.closeSheet()

    // The keys work wherever the focus is in the window.
    Shortcut {
        sequence: "Escape"
        onActivated: root.cancelled()
    }
    Shortcut {
        sequences: ["Ctrl+Return", "Ctrl+Enter"]
        onActivated: root.accepted()
    }

    headerTile: Rectangle {
        implicitWidth: 32
        implicitHeight: 32
        radius: QB.playful ? 14 : 8
        color: QB.greenSoft
        QBSymbol {
            anchors.centerIn: parent
            symbol: "checkmark.circle"
            size: 15
            color: QB.green
        }
    }
    // The file's name gives way; what the import gave stays whole.
    headerSubtitle: Row {
        objectName: "subtitle"
        width: parent ? parent.width : implicitWidth
        Text {
            objectName: "subtitleFile"
            width: Math.max(0, Math.min(implicitWidth, parent.width - details.implicitWidth))
            text: root.sheet.subtitleFile
            font: QB.systemFont(12)
            color: QB.text2
            elide: Text.ElideMiddle
            maximumLineCount: 1
            textFormat: Text.PlainText
        }
        Text {
            id: details
            objectName: "subtitleDetails"
            text: root.sheet.subtitleDetails
            font: QB.systemFont(12)
            color: QB.text2
            maximumLineCount: 1
            textFormat: Text.PlainText
        }
    }
    footerLeading: Text {
        Layout.fillWidth: true
        text: "Edit or export it from the theme’s … menu."
        font: QB.systemFont(11)
        color: QB.text3
        wrapMode: Text.Wrap
        textFormat: Text.PlainText
    }

    RowLayout {
        Layout.fillWidth: true
        spacing: 12
        Repeater {
            model: [false, true]
            ColumnLayout {
                id: preview
                required property bool modelData
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                spacing: 6
                ThemeThumbnail {
                    Layout.fillWidth: true
                    Layout.preferredHeight: 104
                    palette: root.sheet.colors
                    dark: preview.modelData
                }
                Row {
                    spacing: 4
                    QBSymbol {
                        anchors.verticalCenter: parent.verticalCenter
                        symbol: preview.modelData ? "moon" : "sun.max"
                        size: 11
                        color: QB.text2
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: preview.modelData ? "Dark" : "Light"
                        font: QB.systemFont(11, Font.Medium)
                        color: QB.text2
                        textFormat: Text.PlainText
                    }
                }
            }
        }
    }

    FlowLayout {
        objectName: "chips"
        Layout.fillWidth: true
        spacing: 6
        Repeater {
            model: root.sheet.chips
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
                fg: QB.dark ? chip.fgDark : chip.fgLight
                bg: QB.dark ? chip.bgDark : chip.bgLight
            }
        }
    }

    Rectangle {
        Layout.fillWidth: true
        implicitHeight: checks.implicitHeight + 20
        radius: QB.playful ? 14 : 8
        color: QB.raised
        border.color: QB.line
        border.width: QB.playful ? 1.5 : 1
        ColumnLayout {
            id: checks
            x: 12
            y: 10
            width: parent.width - 24
            spacing: 6
            Repeater {
                model: [root.sheet.colorSentence, root.sheet.keepSentence]
                RowLayout {
                    id: check
                    required property string modelData
                    Layout.fillWidth: true
                    spacing: 8
                    QBSymbol {
                        Layout.alignment: Qt.AlignTop
                        Layout.topMargin: 2
                        symbol: "checkmark"
                        size: 11
                        color: QB.green
                    }
                    Text {
                        Layout.fillWidth: true
                        text: check.modelData
                        font: QB.systemFont(12)
                        color: QB.text
                        wrapMode: Text.Wrap
                        textFormat: Text.PlainText
                    }
                }
            }
        }
    }
}
