pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Quillbox.Design
import Quillbox.Rules

// One stored rule in the rules pane: grip, switch, name and summary, the
// week's matches and the more button; a rule above every row but the first.
// A double click edits it; the context menu and the more button offer the
// same commands, and so do the Menu key and Shift+F10 anywhere in the row.
Item {
    id: row

    required property RulesSettingsViewModel pane
    required property Repeater rows
    required property int index
    required property string ruleId
    required property string name
    required property bool ruleEnabled
    required property bool showsPreset
    required property string summary
    required property string countText
    required property string countCaption
    required property string countHelp
    required property bool first
    required property bool last

    readonly property bool dragging: pane.drag.draggingId === ruleId
    // Where the row's own content starts below the rule above it, and its height.
    readonly property real contentTop: index > 0 ? 1 : 0
    readonly property real contentHeight: pane.rowHeight

    objectName: "rule" + index
    readonly property QBMenu commands: menu
    implicitHeight: contentTop + contentHeight
    height: implicitHeight

    Keys.onPressed: event => {
        if (event.key === Qt.Key_Menu || (event.key === Qt.Key_F10 && event.modifiers === Qt.ShiftModifier)) {
            event.accepted = true
            menu.popup(more, 0, more.height)
        }
    }
    // Opened from the keyboard, the focus comes back to where it was, unless
    // an entry opened something that took it (the editor, the confirmation).
    QBFocusReturn {
        popup: menu
    }

    Rectangle {
        visible: row.index > 0
        width: row.width
        height: 1
        color: QB.line
    }

    Rectangle {
        objectName: "lifted"
        y: row.contentTop
        width: row.width
        height: row.contentHeight
        visible: row.dragging
        radius: QB.playful ? 14 : 8
        color: QB.accentSoft
        border.color: QB.accent
        border.width: 1
    }

    MouseArea {
        y: row.contentTop
        width: row.width
        height: row.contentHeight
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        onDoubleClicked: mouse => {
            if (mouse.button === Qt.LeftButton)
                row.pane.edit(row.ruleId)
        }
        onClicked: mouse => {
            if (mouse.button === Qt.RightButton)
                menu.popup()
        }
    }

    RuleRowMenu {
        id: menu
        pane: row.pane
        ruleId: row.ruleId
        ruleEnabled: row.ruleEnabled
        first: row.first
        last: row.last
    }

    RowLayout {
        y: row.contentTop
        width: row.width
        height: row.contentHeight
        spacing: 10

        RuleReorderGrip {
            id: grip
            objectName: "grip"
            Layout.leftMargin: 8
            reorder: row.pane.drag
            rowId: row.ruleId
            title: row.name
            menu: row.commands
            rows: row.rows
            handWhileDragging: true
            QBToolTip {
                shown: (gripHover.hovered && !grip.dragging) || grip.activeFocus
                text: "Drag to reorder (Alt+Up, Alt+Down)"
            }
            HoverHandler {
                id: gripHover
            }
        }

        QBToggle {
            objectName: "switch"
            label: row.name
            checked: row.ruleEnabled
            onToggled: value => row.pane.setRuleEnabled(row.ruleId, value)
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Item {
                id: nameLine
                Layout.fillWidth: true
                implicitHeight: name.implicitHeight
                Text {
                    id: name
                    objectName: "name"
                    width: Math.min(implicitWidth, nameLine.width - (preset.visible ? preset.implicitWidth + 6 : 0))
                    text: row.name
                    textFormat: Text.PlainText
                    font: QB.systemFont(13, row.ruleEnabled ? Font.Medium : Font.Normal)
                    color: row.ruleEnabled ? QB.text : QB.text2
                    maximumLineCount: 1
                    elide: Text.ElideRight
                }
                Text {
                    id: preset
                    objectName: "preset"
                    x: name.width + 6
                    anchors.baseline: name.baseline
                    visible: row.showsPreset
                    text: "Preset"
                    textFormat: Text.PlainText
                    font.family: QB.look.uiFont(10, Font.DemiBold).family
                    font.pixelSize: 10
                    font.weight: Font.DemiBold
                    font.letterSpacing: 0.2
                    color: QB.text3
                }
            }
            Text {
                objectName: "summary"
                Layout.fillWidth: true
                text: row.summary
                textFormat: Text.PlainText
                font: QB.systemFont(11)
                color: row.ruleEnabled ? QB.text2 : QB.text3
                maximumLineCount: 1
                elide: Text.ElideRight
            }
        }

        ColumnLayout {
            objectName: "counts"
            Layout.preferredWidth: 56
            spacing: 0
            QBToolTip {
                shown: countsHover.hovered
                text: row.countHelp
            }
            HoverHandler {
                id: countsHover
            }
            Text {
                objectName: "count"
                Layout.alignment: Qt.AlignRight
                text: row.countText
                textFormat: Text.PlainText
                font: QB.systemFont(13, Font.DemiBold)
                color: row.ruleEnabled ? QB.text : QB.text3
            }
            Text {
                Layout.alignment: Qt.AlignRight
                text: row.countCaption
                textFormat: Text.PlainText
                font: QB.systemFont(11)
                color: QB.text3
            }
        }

        QBIconButton {
            id: more
            objectName: "more"
            Layout.rightMargin: 10
            symbol: "ellipsis"
            size: 28
            iconSize: 14
            help: "More"
            onClicked: menu.popup(more, 0, more.height)
        }
    }
}
