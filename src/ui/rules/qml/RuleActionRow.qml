pragma ComponentBehavior: Bound

import QtQml
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Quillbox.Design
import Quillbox.Rules

// One action: grip, tile, title, the editor its kind takes (or its hint) and
// the remove button; a rule above every row but the first. Its context menu
// moves it up or down or removes it.
Item {
    id: row

    required property RuleEditorViewModel editor
    // The list's rows, for the drag to measure.
    required property Repeater rows
    required property int index
    required property string actionId
    required property string title
    required property string symbol
    required property int tint
    required property string hint
    required property int valueEditor
    required property list<string> tags
    required property double amount
    required property string unitTitle
    required property list<string> unitTitles
    required property string collectionTitle
    required property string maskTitle
    required property string transformTitle
    required property list<string> transformTitles
    required property bool first
    required property bool last

    readonly property RuleActionListModel actions: editor.actions
    readonly property bool dragging: editor.actionDrag.draggingId === actionId
    readonly property bool hasEditor: hint === ""
    // The grip, where a drag of the row starts.
    readonly property Item handle: handle
    // Where the row's own content starts below the rule above it, and its height.
    readonly property real contentTop: index > 0 ? 1 : 0
    readonly property real contentHeight: height - contentTop

    objectName: "action" + index

    // Puts the keys in the tag field; false for an action without one.
    function focusValue(): bool {
        if (row.valueEditor !== RuleActionListModel.Tags)
            return false
        tagField.input.forceActiveFocus(Qt.TabFocusReason)
        return true
    }
    implicitHeight: (index > 0 ? 1 : 0) + (hasEditor ? editor.actionRowHeight : Math.max(40, content.implicitHeight + 16))
    height: implicitHeight

    Rectangle {
        visible: row.index > 0
        width: row.width
        height: 1
        color: QB.line
    }

    Rectangle {
        anchors.fill: parent
        anchors.topMargin: row.index > 0 ? 1 : 0
        color: row.dragging ? QB.accentSoft : "transparent"
    }

    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.RightButton
        onClicked: rowMenu.popup()
    }

    // Opened from the grip's keys, it gives the focus back to the grip.
    QBFocusReturn {
        popup: rowMenu
    }
    QBMenu {
        id: rowMenu
        QBMenuItem {
            text: "Move up"
            enabled: !row.first
            onTriggered: row.editor.moveAction(row.actionId, row.index - 1)
        }
        QBMenuItem {
            text: "Move down"
            enabled: !row.last
            onTriggered: row.editor.moveAction(row.actionId, row.index + 2)
        }
        QBMenuSeparator {}
        QBMenuItem {
            text: "Remove"
            onTriggered: row.actions.remove(row.index)
        }
    }

    RowLayout {
        id: content
        anchors.fill: parent
        anchors.topMargin: (row.index > 0 ? 1 : 0) + 8
        anchors.leftMargin: 6
        anchors.bottomMargin: 8
        anchors.rightMargin: 8
        spacing: 8

        RuleReorderGrip {
            id: handle
            objectName: "grip"
            reorder: row.editor.actionDrag
            rowId: row.actionId
            title: row.title
            menu: rowMenu
            rows: row.rows
            size: 14
            color: row.dragging ? QB.accentText : QB.text3
            QBToolTip {
                shown: gripHover.hovered || handle.activeFocus
                text: "Drag to reorder (Alt+Up, Alt+Down)"
            }
            HoverHandler {
                id: gripHover
            }
        }
        RuleIconTile {
            glyph: row.symbol
            tint: row.tint
            size: 24
            iconSize: 13
        }
        Text {
            Layout.preferredWidth: 118
            text: row.title
            textFormat: Text.PlainText
            font: QB.systemFont(13, Font.Medium)
            color: QB.text
            maximumLineCount: 1
            elide: Text.ElideRight
        }

        // The editor of the kind, or its hint.
        Item {
            Layout.preferredWidth: 222
            Layout.fillHeight: true

            RuleTagField {
                id: tagField
                objectName: "tags"
                visible: row.valueEditor === RuleActionListModel.Tags
                anchors.verticalCenter: parent.verticalCenter
                tags: row.tags
                onCommit: input => row.actions.commitTags(row.index, input)
                onRemoveTag: tag => row.actions.removeTag(row.index, tag)
            }

            RuleSelect {
                objectName: "collection"
                label: "Collection"
                visible: row.valueEditor === RuleActionListModel.Collection
                anchors.fill: parent
                title: row.collectionTitle
                help: "The item is added to the collection, whatever its filters"
                menu: QBMenu {
                    id: collectionMenu
                    QBMenuItem {
                        shown: row.editor.collections.count === 0
                        enabled: false
                        text: "No collections yet"
                    }
                    Instantiator {
                        model: row.editor.collections
                        delegate: QBMenuItem {
                            required property string collectionId
                            required property string name
                            text: name
                            marked: name === row.collectionTitle
                            onTriggered: row.actions.setCollection(row.index, collectionId, name)
                        }
                        onObjectAdded: (index, object) => collectionMenu.insertItem(index + 1, object as MenuItem)
                        onObjectRemoved: (index, object) => collectionMenu.removeItem(object as MenuItem)
                    }
                }
            }

            RowLayout {
                visible: row.valueEditor === RuleActionListModel.Expire
                anchors.fill: parent
                spacing: 8
                RuleNumberField {
                    objectName: "amount"
                    label: "Expire after"
                    minimumWidth: 52
                    value: row.amount
                    from: 1
                    to: 999
                    onEdited: value => row.actions.setAmount(row.index, value)
                }
                RuleSelect {
                    objectName: "unit"
                    label: "Unit"
                    fixedWidth: 110
                    title: row.unitTitle
                    menu: RuleChoiceMenu {
                        choices: row.unitTitles
                        checkedTitle: row.unitTitle
                        onChosen: i => row.actions.setUnit(row.index, i)
                    }
                }
                Item {
                    Layout.fillWidth: true
                }
            }

            RuleSelect {
                objectName: "mask"
                label: row.title
                visible: row.valueEditor === RuleActionListModel.Mask
                anchors.fill: parent
                title: row.maskTitle
                menu: RuleChoiceMenu {
                    choices: row.editor.maskTitles
                    checkedTitle: row.maskTitle
                    onChosen: i => row.actions.setMaskMode(row.index, i)
                }
            }

            RuleSelect {
                objectName: "transform"
                label: row.title
                visible: row.valueEditor === RuleActionListModel.ChangeCase || row.valueEditor === RuleActionListModel.Transform
                anchors.fill: parent
                title: row.transformTitle
                menu: RuleChoiceMenu {
                    choices: row.transformTitles
                    checkedTitle: row.transformTitle
                    onChosen: i => row.actions.setTransform(row.index, i)
                }
            }

            Text {
                objectName: "hint"
                visible: row.valueEditor === RuleActionListModel.Hint
                anchors.fill: parent
                verticalAlignment: Text.AlignVCenter
                text: row.hint
                textFormat: Text.PlainText
                font: QB.systemFont(12)
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: 10
                color: QB.text3
                maximumLineCount: 1
                elide: Text.ElideRight
            }
        }

        RuleRemoveButton {
            objectName: "remove"
            help: "Remove action"
            onClicked: row.actions.remove(row.index)
        }
    }
}
