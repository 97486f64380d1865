pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import QtQuick.Templates as T
import Quillbox.Design
import Quillbox.Snippets

// The snippet editor's form: title, content with the Insert chips, the
// placeholders with what they fill in as now, collection and quick-paste
// slot; Cancel and Save at the foot. A failed save keeps everything and says
// why under the form.
QBSheet {
    id: root

    required property SnippetEditorViewModel editor

    // A new editor: its content into the content editor, the title focused.
    function start() {
        if (!root.editor)
            return
        contentEditor.text = root.editor.content
        titleField.forceActiveFocus()
    }

    implicitWidth: 538
    onEditorChanged: start()
    Component.onCompleted: start()
    radius: QB.playful ? 16 : 10
    clip: true

    symbol: "curlybraces"
    title: root.editor ? root.editor.headerTitle : ""
    subtitle: root.editor ? root.editor.headerSubtitle : ""
    cancelShortcut: "Esc"
    cancelObjectName: "cancelSnippet"
    acceptObjectName: "saveSnippet"
    acceptModifiers: Qt.ControlModifier
    canAccept: root.editor !== null && root.editor.canSave
    onAccepted: root.editor.save()
    onCancelled: root.editor.cancel()

    footerLeading: Text {
        Layout.fillWidth: true
        text: "Save is off until Content has text"
        font: QB.systemFont(11)
        color: QB.text3
        elide: Text.ElideRight
    }

    ColumnLayout {
        Layout.fillWidth: true
        spacing: 6
        QBFieldLabel { text: "Title" }
        QBTextField {
            id: titleField
            objectName: "titleField"
            Layout.fillWidth: true
            label: "Title"
            placeholderText: "Snippet title"
            focused: activeFocus
            text: root.editor ? root.editor.title : ""
            onTextEdited: root.editor.title = text
            // Tab goes on to the content; its Insert buttons follow it.
            KeyNavigation.tab: contentEditor.field
        }
    }

    ColumnLayout {
        Layout.fillWidth: true
        spacing: 6
        RowLayout {
            Layout.fillWidth: true
            spacing: 4
            QBFieldLabel { text: "Content" }
            Item { Layout.fillWidth: true }
            Text {
                text: "Insert"
                font: QB.systemFont(11)
                color: QB.text3
            }
            Repeater {
                id: chips
                // The first chip once it is made (after the form, when the
                // form is made a slice at a time): the content's Tab goes there.
                property Item first: null
                model: ["{{date}}", "{{time}}", "{{clipboard}}"]
                onItemAdded: (index, item) => {
                    if (index === 0)
                        chips.first = item
                }
                delegate: T.AbstractButton {
                    id: chip
                    required property string modelData
                    required property int index
                    objectName: "insert" + modelData
                    implicitWidth: contentItem.implicitWidth + 14
                    implicitHeight: 22
                    // Tab reaches it; a click leaves the focus to the editor it types into.
                    focusPolicy: Qt.TabFocus
                    hoverEnabled: true
                    Accessible.name: "Insert " + chip.modelData
                    Accessible.onPressAction: chip.clicked()
                    QBToolTip {
                        shown: chip.hovered
                        text: "Insert " + chip.modelData
                    }
                    background: Rectangle {
                        radius: 5
                        color: QB.raised
                        border.color: QB.line2
                        border.width: 1
                    }
                    contentItem: Text {
                        text: chip.modelData
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        font: QB.monoFont(11, Font.Medium)
                        color: QB.accentText
                    }
                    onClicked: contentEditor.insertToken(chip.modelData)
                    KeyNavigation.backtab: index === 0 ? contentEditor.field : null
                    KeyNavigation.tab: index === chips.count - 1 ? collectionField : null
                    QBFocusRing {
                        shown: chip.visualFocus
                        cornerRadius: 5
                    }
                }
            }
        }
        SnippetTokenEditor {
            id: contentEditor
            objectName: "tokenEditor"
            Layout.fillWidth: true
            Layout.preferredHeight: 128
            tabNext: chips.first
            tabPrevious: titleField
            onCancelRequested: root.editor.cancel()
            // The model follows the editor; the editor takes the
            // model's text only when it differs (a reset).
            onTextChanged: if (root.editor && root.editor.content !== text) root.editor.content = text
            Connections {
                target: root.editor
                function onContentChanged() {
                    if (contentEditor.text !== root.editor.content)
                        contentEditor.text = root.editor.content
                }
            }
            Component.onCompleted: if (root.editor) text = root.editor.content
        }
    }

    ColumnLayout {
        Layout.fillWidth: true
        spacing: 6
        QBFieldLabel { text: "Placeholders" }
        Rectangle {
            Layout.fillWidth: true
            implicitHeight: rows.implicitHeight
            radius: QB.playful ? 14 : 8
            color: QB.content
            border.color: QB.line
            border.width: 1
            ColumnLayout {
                id: rows
                width: parent.width
                spacing: 0
                SnippetPlaceholderRow {
                    token: "{{date}}"
                    description: "Today’s date, medium style"
                    sample: root.editor ? root.editor.dateSample : ""
                }
                QBHairline {}
                SnippetPlaceholderRow {
                    token: "{{time}}"
                    description: "Current time, short style"
                    sample: root.editor ? root.editor.timeSample : ""
                }
                QBHairline {}
                SnippetPlaceholderRow {
                    objectName: "clipboardRow"
                    token: "{{clipboard}}"
                    description: "Text on the clipboard when you paste"
                    sample: root.editor ? root.editor.clipboardSample : ""
                }
            }
        }
    }

    RowLayout {
        Layout.fillWidth: true
        spacing: 16

        ColumnLayout {
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            Layout.alignment: Qt.AlignTop
            spacing: 6
            QBFieldLabel { text: "Collection" }
            Rectangle {
                Layout.fillWidth: true
                implicitHeight: 28
                radius: QB.playful ? 10 : 6
                color: QB.raised
                border.color: collectionField.activeFocus ? QB.accent : QB.line2
                border.width: collectionField.activeFocus ? 2 : 1
                RowLayout {
                    anchors.fill: parent
                    anchors.leftMargin: 10
                    anchors.rightMargin: 10
                    spacing: 6
                    TextInput {
                        id: collectionField
                        objectName: "collectionField"
                        Layout.fillWidth: true
                        clip: true
                        font: QB.systemFont(13)
                        color: QB.text
                        selectionColor: QB.accentSoft
                        selectedTextColor: QB.text
                        selectByMouse: true
                        activeFocusOnTab: true
                        KeyNavigation.backtab: chips.count > 0 ? chips.itemAt(chips.count - 1) : null
                        text: root.editor ? root.editor.collectionName : ""
                        onTextEdited: root.editor.collectionName = text
                        Text {
                            anchors.fill: parent
                            visible: collectionField.text === ""
                            text: "No collection"
                            font: collectionField.font
                            color: QB.text3
                            elide: Text.ElideRight
                        }
                    }
                    T.AbstractButton {
                        id: picker
                        objectName: "collectionPicker"
                        Accessible.name: "Choose collection"
                        Accessible.onPressAction: picker.clicked()
                        visible: root.editor !== null && root.editor.sortedCollections.length > 0
                        implicitWidth: 16
                        implicitHeight: 20
                        focusPolicy: Qt.TabFocus
                        contentItem: QBSymbol {
                            symbol: "chevron.down"
                            size: 10
                            color: QB.text3
                        }
                        onClicked: collectionMenu.popup(picker, 0, picker.height + 4)
                        Keys.onDownPressed: picker.clicked()
                        QBFocusRing {
                            shown: picker.visualFocus
                            cornerRadius: 4
                        }
                    }
                }
            }
            Text {
                Layout.fillWidth: true
                text: root.editor ? root.editor.collectionHelp : ""
                font: QB.systemFont(11)
                color: QB.text3
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            Layout.alignment: Qt.AlignTop
            spacing: 6
            QBFieldLabel { text: "Quick paste shortcut" }
            RowLayout {
                spacing: 10
                QBMenuField {
                    id: slotField
                    objectName: "slotField"
                    label: "Quick paste shortcut"
                    Layout.preferredWidth: 132
                    title: root.editor ? root.editor.slotTitle : ""
                    dimmed: root.editor !== null && root.editor.shortcutIndex < 0
                    MenuItem {
                        id: noSlot
                        text: "None"
                        Accessible.onPressAction: noSlot.clicked()
                        onTriggered: root.editor.chooseSlot(-1)
                    }
                    MenuSeparator {}
                    // Inserted into the menu, not a Repeater in it: the
                    // menu leaves its listener on a Repeater it dies before.
                    Instantiator {
                        model: 9
                        delegate: MenuItem {
                            id: slotItem
                            required property int index
                            text: "Ctrl+Shift+" + (index + 1)
                            Accessible.onPressAction: slotItem.clicked()
                            onTriggered: root.editor.chooseSlot(index)
                        }
                        onObjectAdded: (index, object) => slotField.menu.insertItem(index + 2, object as MenuItem)
                        onObjectRemoved: (index, object) => slotField.menu.removeItem(object as MenuItem)
                    }
                }
                Text {
                    text: "Ctrl+Shift+1 to 9"
                    font: QB.systemFont(11)
                    color: QB.text3
                }
            }
        }
    }

    Text {
        objectName: "saveError"
        Layout.fillWidth: true
        visible: root.editor !== null && root.editor.errorMessage !== ""
        text: root.editor ? root.editor.errorMessage : ""
        font: QB.systemFont(12, Font.Medium)
        color: QB.red
        wrapMode: Text.Wrap
        textFormat: Text.PlainText
    }

    QBFocusReturn {
        popup: collectionMenu
    }
    QBMenu {
        id: collectionMenu
        Instantiator {
            model: root.editor ? root.editor.sortedCollections : []
            delegate: QBMenuItem {
                required property string modelData
                text: modelData
                onTriggered: root.editor.collectionName = modelData
            }
            onObjectAdded: (index, object) => collectionMenu.insertItem(index, object as MenuItem)
            onObjectRemoved: (index, object) => collectionMenu.removeItem(object as MenuItem)
        }
    }

    Shortcut {
        sequences: ["Ctrl+Return", "Ctrl+Enter"]
        enabled: root.visible && root.editor !== null && root.editor.canSave
        onActivated: root.editor.save()
    }
}
