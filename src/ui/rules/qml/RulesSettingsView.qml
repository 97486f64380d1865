pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Quillbox.Design
import Quillbox.Rules

// The Rules page's content: the introduction, the stored rules in run order
// (or the empty state) with the drag hint, and the suggested presets; the
// rule editor sheet and the delete confirmation stand over the window.
Column {
    id: root

    required property RulesSettingsViewModel model

    spacing: 22

    Component.onCompleted: root.model.normalizeLegacy()

    Text {
        width: root.width
        text: "Rules run on every new copy, top to bottom. Each rule can do several things at once."
        textFormat: Text.PlainText
        font: QB.systemFont(12)
        color: QB.text2
        wrapMode: Text.Wrap
    }

    ColumnLayout {
        width: root.width
        spacing: 8

        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            Text {
                objectName: "ruleCount"
                text: root.model.countText
                textFormat: Text.PlainText
                font: QB.look.uiFont(12, Font.DemiBold)
                color: QB.text2
            }
            Item {
                Layout.fillWidth: true
            }
            QBSmallButton {
                objectName: "addRule"
                text: "Add rule"
                symbol: "plus"
                onClicked: root.model.addRule()
            }
        }

        RowLayout {
            objectName: "error"
            visible: root.model.errorMessage !== ""
            Layout.fillWidth: true
            spacing: 6
            QBSymbol {
                symbol: "exclamationmark.triangle"
                size: 12
                color: QB.red
            }
            Text {
                objectName: "errorText"
                Layout.fillWidth: true
                text: root.model.errorMessage
                textFormat: Text.PlainText
                font: QB.systemFont(12)
                color: QB.red
                wrapMode: Text.Wrap
            }
        }

        RulesEmptyState {
            visible: root.model.rules.count === 0
            Layout.fillWidth: true
            pane: root.model
        }

        // The list: a card of rows, and the marker of the gap a drop would land in.
        Rectangle {
            objectName: "ruleList"
            visible: root.model.rules.count > 0
            Layout.fillWidth: true
            implicitHeight: rows.implicitHeight
            radius: QB.playful ? 16 : 10
            color: QB.raised
            border.color: QB.line
            border.width: 1

            Column {
                id: rows
                width: parent.width

                Repeater {
                    id: repeater
                    model: root.model.rules
                    delegate: RuleRow {
                        width: rows.width
                        pane: root.model
                        rows: repeater
                    }
                }
            }

            RuleDropMarker {
                readonly property int gap: root.model.drag.effectiveDrop
                visible: gap >= 0
                width: parent.width - 16
                centerY: {
                    if (gap < 0)
                        return 0
                    if (gap >= repeater.count)
                        return rows.height
                    const item = repeater.itemAt(gap)
                    return item ? item.y + (gap > 0 ? 0.5 : 0) : 0
                }
                Behavior on centerY {
                    NumberAnimation {
                        duration: 120
                        easing.type: Easing.OutQuad
                    }
                }
            }
        }

        RowLayout {
            objectName: "hint"
            visible: root.model.rules.count > 0
            Layout.fillWidth: true
            spacing: 6
            RuleDragHandle {
                size: 12
                color: QB.text3
            }
            Text {
                objectName: "dragHint"
                Layout.fillWidth: true
                text: root.model.dragHint
                textFormat: Text.PlainText
                font: QB.systemFont(11)
                color: QB.text3
                elide: Text.ElideRight
            }
        }
    }

    // Suggested rules: two columns of preset cells, the blank rule last.
    ColumnLayout {
        width: root.width
        spacing: 8

        ColumnLayout {
            spacing: 2
            Text {
                text: "Suggested rules"
                textFormat: Text.PlainText
                font: QB.look.uiFont(12, Font.DemiBold)
                color: QB.text2
            }
            Text {
                text: "Built-in detectors that run on this computer. One click adds a rule you can edit."
                textFormat: Text.PlainText
                font: QB.systemFont(11)
                color: QB.text3
            }
        }

        Rectangle {
            objectName: "suggested"
            Layout.fillWidth: true
            implicitHeight: grid.implicitHeight
            radius: QB.playful ? 16 : 10
            color: QB.raised
            border.color: QB.line
            border.width: 1

            GridLayout {
                id: grid
                width: parent.width
                columns: 2
                columnSpacing: 0
                rowSpacing: 0

                Repeater {
                    model: root.model.presets
                    delegate: RulePresetCell {
                        Layout.fillWidth: true
                        Layout.fillHeight: true
                        Layout.preferredWidth: grid.width / 2
                        pane: root.model
                    }
                }
            }

            // The rule down the middle; each cell draws the one above it.
            Rectangle {
                x: Math.round(parent.width / 2)
                width: 1
                height: parent.height
                color: QB.line
            }
        }
    }

    RuleEditorSheet {
        pane: root.model
    }
    QBAlert {
        objectName: "deleteAlert"
        parent: T.Overlay.overlay
        visible: root.model.deletePending
        title: "Delete Rule?"
        message: root.model.deleteMessage
        confirmText: "Delete"
        destructive: true
        onAccepted: root.model.confirmDelete()
        onCancelled: root.model.cancelDelete()
    }
}
