import QtQuick
import QtQuick.Layouts
import Quillbox.Design
import Quillbox.Rules

// One row of an add menu's column: a separator, a section heading, an entry
// or the "No matches" note.
Item {
    id: row

    required property RuleMenuPanelModel menu
    required property int kind
    required property string itemId
    required property string title
    required property string glyph
    required property int tint
    required property string detail
    required property bool added
    required property bool highlighted

    implicitHeight: kind === RuleMenuColumnModel.Separator ? 9 : kind === RuleMenuColumnModel.Heading ? 22 : kind === RuleMenuColumnModel.Item ? 26 : note.implicitHeight + 16
    Layout.fillWidth: true
    Layout.preferredHeight: implicitHeight

    QBTintColors {
        id: colors
        tint: row.tint
    }

    Rectangle {
        visible: row.kind === RuleMenuColumnModel.Separator
        x: 8
        y: 4
        width: row.width - 16
        height: 1
        color: QB.line
    }

    Text {
        visible: row.kind === RuleMenuColumnModel.Heading
        anchors.fill: parent
        anchors.leftMargin: 8
        anchors.rightMargin: 8
        verticalAlignment: Text.AlignBottom
        text: row.title
        textFormat: Text.PlainText
        font: QB.look.uiFont(11, Font.DemiBold)
        color: QB.text3
        elide: Text.ElideRight
    }

    Text {
        id: note
        visible: row.kind === RuleMenuColumnModel.Empty
        x: 8
        y: 8
        text: row.title
        textFormat: Text.PlainText
        font: QB.systemFont(12)
        color: QB.text3
    }

    Rectangle {
        objectName: "entry"
        visible: row.kind === RuleMenuColumnModel.Item
        anchors.fill: parent
        radius: 5
        // The arrows of the filter field move the highlight; Return or a
        // screen reader's Press chooses.
        Accessible.role: Accessible.MenuItem
        Accessible.name: row.title
        Accessible.description: row.added ? "Added" : row.detail
        Accessible.selectable: true
        Accessible.selected: row.highlighted
        Accessible.onPressAction: row.menu.choose(row.itemId)
        color: row.highlighted ? QB.accent : "transparent"

        // The title keeps its width; a long detail is cut first.
        RowLayout {
            id: entryRow
            anchors.fill: parent
            anchors.leftMargin: 8
            anchors.rightMargin: 8
            spacing: 8

            Item {
                implicitWidth: 16
                implicitHeight: 16
                RuleGlyphView {
                    anchors.centerIn: parent
                    glyph: row.glyph
                    size: 14
                    color: row.highlighted ? QB.onAccent : row.added ? QB.text3 : colors.fg
                }
            }
            Text {
                Layout.fillWidth: !detail.visible
                Layout.maximumWidth: entryRow.width - 24 - (addedMark.visible ? addedMark.implicitWidth + 8 : 0)
                text: row.title
                textFormat: Text.PlainText
                font: QB.systemFont(13)
                maximumLineCount: 1
                elide: Text.ElideRight
                color: row.highlighted ? QB.onAccent : row.added ? QB.text3 : QB.text
            }
            RowLayout {
                id: addedMark
                visible: row.added
                spacing: 3
                QBSymbol {
                    symbol: "checkmark"
                    size: 9
                    color: QB.text3
                }
                Text {
                    text: "Added"
                    textFormat: Text.PlainText
                    font: QB.systemFont(11)
                    color: QB.text3
                }
            }
            Text {
                id: detail
                Layout.fillWidth: true
                visible: !row.added && row.detail !== ""
                horizontalAlignment: Text.AlignRight
                elide: Text.ElideRight
                text: row.detail
                textFormat: Text.PlainText
                font: QB.systemFont(11)
                maximumLineCount: 1
                color: row.highlighted ? QB.onAccentDim : QB.text3
            }
        }

        MouseArea {
            anchors.fill: parent
            hoverEnabled: true
            onEntered: row.menu.hoverEntered(row.itemId)
            onExited: row.menu.hoverExited(row.itemId)
            onClicked: row.menu.choose(row.itemId)
        }
    }
}
