import QtQuick
import QtQuick.Layouts
import Quillbox.Design
import Quillbox.Rules

// One cell of "Suggested rules": the preset's tile, title and what it does,
// and "Added", an "Add" button, or "New…" for the blank rule. A click
// elsewhere in the cell opens the editor on it.
Item {
    id: cell

    required property RulesSettingsViewModel pane
    required property int index
    required property string presetId
    required property string title
    required property string subtitle
    required property string glyph
    required property int tint
    required property bool added
    required property string addHelp

    readonly property bool blank: presetId === ""

    objectName: "preset_" + (blank ? "blank" : presetId)
    implicitHeight: Math.max(51, content.implicitHeight + 18)

    MouseArea {
        anchors.fill: parent
        onClicked: cell.pane.openCell(cell.presetId)
    }

    // The rule above every row of cells but the first, from the text on.
    Rectangle {
        visible: cell.index >= 2
        x: 48
        width: cell.width - 48
        height: 1
        color: QB.line
    }

    RowLayout {
        id: content
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 10
        anchors.topMargin: 9
        anchors.bottomMargin: 9
        spacing: 10

        RuleIconTile {
            glyph: cell.glyph
            tint: cell.tint
            size: 26
            iconSize: 15
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 1
            Text {
                Layout.fillWidth: true
                text: cell.title
                textFormat: Text.PlainText
                font: QB.systemFont(13, Font.Medium)
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: 11
                color: cell.added ? QB.text2 : QB.text
                maximumLineCount: 1
                elide: Text.ElideRight
            }
            Text {
                Layout.fillWidth: true
                text: cell.subtitle
                textFormat: Text.PlainText
                font: QB.systemFont(11)
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: 10
                color: QB.text3
                maximumLineCount: 1
                elide: Text.ElideRight
            }
        }
        RowLayout {
            objectName: "added"
            visible: cell.added
            Layout.preferredHeight: 24
            Layout.leftMargin: 4
            Layout.rightMargin: 4
            spacing: 4
            QBSymbol {
                symbol: "checkmark"
                size: 10
                color: QB.green
            }
            Text {
                text: "Added"
                textFormat: Text.PlainText
                font: QB.systemFont(12, Font.Medium)
                color: QB.green
            }
        }
        RuleRowButton {
            objectName: "add"
            visible: !cell.added
            text: cell.blank ? "New…" : "Add"
            symbol: cell.blank ? "" : "plus"
            help: cell.addHelp
            onClicked: cell.blank ? cell.pane.addRule() : cell.pane.addPreset(cell.presetId)
        }
    }
}
