pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import QtQuick.Templates as T
import Quillbox.Design
import Quillbox.Sheets

// The smart-collection editor: name, icon, colour, the five filters and the
// live count; Save (Ctrl+Enter), Cancel (Escape) and, when editing, Delete
// with its confirmation. It closes itself through the model's `closed`. The
// icons and the colours are one Tab stop each, on the chosen one: the arrows
// choose another (Up and Down between the rows of icons, Home and End).
QBSheet {
    id: root

    required property CollectionEditorModel model
    readonly property bool playful: QB.playful
    readonly property alias deleteDialog: deleteConfirm

    // Puts the caret in the name field (the host calls it on showing).
    function focusName() {
        nameField.forceActiveFocus()
    }

    symbol: root.model.headerSymbol
    title: root.model.headerTitle
    subtitle: "Smart collections update as you copy"
    cancelShortcut: "Esc"
    acceptModifiers: Qt.ControlModifier
    canAccept: root.model.canSave
    tabAfterFooter: nameField
    onAccepted: root.model.save()
    onCancelled: root.model.cancel()

    function listed(options: var, value: string): bool {
        return options.indexOf(value) >= 0
    }
    // The arrow keys of a group of choices laid out `columns` to a row:
    // the choice they lead to, or -1.
    function choiceAfter(event: var, at: int, count: int, columns: int): int {
        if (event.modifiers !== Qt.NoModifier && event.modifiers !== Qt.KeypadModifier)
            return -1
        const to = event.key === Qt.Key_Left ? at - 1 : event.key === Qt.Key_Right ? at + 1
                 : event.key === Qt.Key_Up ? at - columns : event.key === Qt.Key_Down ? at + columns
                 : event.key === Qt.Key_Home ? 0 : event.key === Qt.Key_End ? count - 1 : -2
        if (to === -2)
            return -1
        event.accepted = true
        return to >= 0 && to < count && to !== at ? to : -1
    }

    component IconTile: T.ItemDelegate {
        id: tile
        required property int index
        required property string modelData
        readonly property string symbol: modelData
        readonly property bool selected: root.model.icon === symbol
        objectName: "icon-" + symbol
        Accessible.name: root.model.iconTitle(symbol)
        Accessible.selectable: true
        Accessible.selected: tile.selected
        Accessible.onPressAction: tile.clicked()
        implicitWidth: 36
        implicitHeight: 32
        // The group is one Tab stop, on the chosen icon (the first when
        // the collection's own is none of them).
        focusPolicy: selected || (index === 0 && !root.listed(root.model.iconOptions, root.model.icon))
                     ? Qt.TabFocus : Qt.NoFocus
        padding: 0
        Keys.onPressed: event => {
            const to = root.choiceAfter(event, tile.index, icons.count, 9)
            if (to < 0)
                return
            // The focus first: a tile that has it stays a Tab stop.
            icons.itemAt(to).forceActiveFocus(Qt.TabFocusReason)
            root.model.icon = root.model.iconOptions[to]
        }
        QBFocusRing {
            shown: tile.visualFocus
            cornerRadius: root.playful ? 10 : 6
        }
        HoverHandler {
            cursorShape: Qt.PointingHandCursor
        }
        contentItem: QBSymbol {
            symbol: tile.symbol
            size: 14
            color: tile.selected ? QB.accentText : QB.text2
        }
        background: Rectangle {
            radius: root.playful ? 10 : 6
            color: tile.selected ? QB.accentSoft : QB.raised
            border.color: tile.selected ? QB.accent : QB.line
            border.width: tile.selected ? 2 : 1
        }
        onClicked: root.model.icon = symbol
    }

    // Name
    ColumnLayout {
        Layout.fillWidth: true
        spacing: 6
        QBFieldLabel {
            text: "Name"
        }
        QBTextField {
            id: nameField
            objectName: "name"
            Layout.fillWidth: true
            implicitHeight: 28
            label: "Name"
            placeholderText: "Collection name"
            focused: activeFocus
            text: root.model.name
            onTextEdited: root.model.name = text
            // The sheet keeps Tab within itself: back from the name to the last button.
            KeyNavigation.backtab: root.acceptButton.enabled ? root.acceptButton : root.cancelButton
        }
    }

    // Icon
    ColumnLayout {
        spacing: 6
        QBFieldLabel {
            text: "Icon"
        }
        Grid {
            objectName: "icons"
            columns: 9
            spacing: 6
            Accessible.role: Accessible.List
            Accessible.name: "Icon"
            Repeater {
                id: icons
                model: root.model.iconOptions
                delegate: IconTile {}
            }
        }
    }

    // Colour
    ColumnLayout {
        spacing: 6
        QBFieldLabel {
            text: "Color"
        }
        Row {
            objectName: "colors"
            spacing: 8
            Accessible.role: Accessible.List
            Accessible.name: "Color"
            Repeater {
                id: colors
                model: root.model.colorOptions
                delegate: ColorSwatch {
                    id: swatch
                    required property int index
                    required property string modelData
                    objectName: "color-" + modelData
                    Accessible.name: root.model.colorTitle(modelData)
                    swatchColor: QB.colorFromHex(modelData)
                    selected: root.model.colorHex === modelData
                    // The group is one Tab stop, on the chosen colour (the
                    // first when the collection's own is none of them).
                    focusPolicy: selected || (index === 0 && !root.listed(root.model.colorOptions, root.model.colorHex))
                                 ? Qt.TabFocus : Qt.NoFocus
                    onClicked: root.model.colorHex = modelData
                    Keys.onPressed: event => {
                        const to = root.choiceAfter(event, swatch.index, colors.count, colors.count)
                        if (to < 0)
                            return
                        colors.itemAt(to).forceActiveFocus(Qt.TabFocusReason)
                        root.model.colorHex = root.model.colorOptions[to]
                    }
                }
            }
        }
    }

    // Filters
    ColumnLayout {
        Layout.fillWidth: true
        spacing: 6
        RowLayout {
            Layout.fillWidth: true
            spacing: 4
            QBFieldLabel {
                text: "Filters"
            }
            Item {
                Layout.fillWidth: true
            }
            Text {
                text: "Items must match every filter you fill in"
                font: QB.systemFont(11)
                color: QB.text3
                textFormat: Text.PlainText
            }
        }
        Rectangle {
            Layout.fillWidth: true
            implicitHeight: filters.implicitHeight
            radius: root.playful ? 16 : 10
            color: QB.raised
            border.color: QB.line
            border.width: 1

            ColumnLayout {
                id: filters
                anchors.left: parent.left
                anchors.right: parent.right
                spacing: 0

                FilterRow {
                    title: "Content type"
                    QBMenuField {
                        id: contentTypeField
                        objectName: "contentType"
                        width: 240
                        title: root.model.contentTypeLabel
                        MenuItem {
                            id: anyType
                            text: "Any type"
                            Accessible.onPressAction: anyType.clicked()
                            onTriggered: root.model.filterContentType = ""
                        }
                        MenuSeparator {}
                        // Inserted into the menu, not a Repeater in it: the
                        // menu leaves its listener on a Repeater it dies before.
                        Instantiator {
                            model: root.model.contentTypes
                            delegate: MenuItem {
                                id: typeItem
                                required property string modelData
                                text: root.model.contentTypeTitle(modelData)
                                Accessible.onPressAction: typeItem.clicked()
                                onTriggered: root.model.filterContentType = modelData
                            }
                            onObjectAdded: (index, object) => contentTypeField.menu.insertItem(index + 2, object as MenuItem)
                            onObjectRemoved: (index, object) => contentTypeField.menu.removeItem(object as MenuItem)
                        }
                    }
                }
                QBHairline {}
                FilterRow {
                    title: "Source app"
                    subtitle: "Exact app name"
                    QBTextField {
                        objectName: "sourceApp"
                        Accessible.name: "Source app"
                        width: 240
                        implicitHeight: 28
                        placeholderText: "Any app"
                        focused: activeFocus
                        text: root.model.filterSourceApp
                        onTextEdited: root.model.filterSourceApp = text
                    }
                }
                QBHairline {}
                FilterRow {
                    title: "Tag"
                    Rectangle {
                        id: tagBox
                        width: 240
                        height: 28
                        radius: root.playful ? 10 : 6
                        color: QB.raised
                        border.color: tagField.activeFocus ? QB.accent : QB.line2
                        border.width: tagField.activeFocus ? 2 : 1

                        TextField {
                            id: tagField
                            objectName: "tagDraft"
                            Accessible.name: "Tag"
                            anchors.fill: parent
                            anchors.leftMargin: 4
                            anchors.rightMargin: 4
                            visible: root.model.filterTag === ""
                            leftPadding: 6
                            rightPadding: 6
                            verticalAlignment: TextInput.AlignVCenter
                            placeholderText: "Any tag"
                            placeholderTextColor: QB.text3
                            font: QB.systemFont(13)
                            color: QB.text
                            selectionColor: QB.accentSoft
                            selectedTextColor: QB.text
                            background: null
                            text: root.model.tagDraft
                            onTextEdited: root.model.tagDraft = text
                            onAccepted: root.model.commitTag()
                            onActiveFocusChanged: {
                                if (!activeFocus)
                                    root.model.commitTag()
                            }
                        }
                        Rectangle {
                            objectName: "tagChip"
                            visible: root.model.filterTag !== ""
                            x: 4
                            anchors.verticalCenter: parent.verticalCenter
                            width: Math.min(chipRow.implicitWidth + 14, tagBox.width - 8)
                            height: 20
                            radius: height / 2
                            color: QB.blueSoft
                            Row {
                                id: chipRow
                                x: 8
                                anchors.verticalCenter: parent.verticalCenter
                                spacing: 4
                                Text {
                                    anchors.verticalCenter: parent.verticalCenter
                                    width: Math.min(implicitWidth, tagBox.width - 44)
                                    text: root.model.filterTag
                                    font: QB.look.uiFont(12, Font.Medium)
                                    color: QB.blue
                                    elide: Text.ElideRight
                                    maximumLineCount: 1
                                    textFormat: Text.PlainText
                                }
                                AbstractButton {
                                    id: clearTag
                                    objectName: "clearTag"
                                    Accessible.name: "Remove tag"
                                    Accessible.onPressAction: if (clearTag.enabled) clearTag.clicked()
                                    anchors.verticalCenter: parent.verticalCenter
                                    implicitWidth: 12
                                    implicitHeight: 12
                                    focusPolicy: Qt.TabFocus
                                    contentItem: QBSymbol {
                                        symbol: "xmark"
                                        size: 8
                                        color: QB.blue
                                    }
                                    background: null
                                    onClicked: {
                                        root.model.filterTag = ""
                                        tagField.forceActiveFocus()
                                    }
                                    QBFocusRing {
                                        shown: parent.visualFocus
                                        cornerRadius: 6
                                    }
                                }
                            }
                        }
                    }
                }
                QBHairline {}
                FilterRow {
                    title: "Text contains"
                    QBTextField {
                        objectName: "textPattern"
                        label: "Text contains"
                        width: 240
                        implicitHeight: 28
                        placeholderText: "e.g. invoice"
                        focused: activeFocus
                        text: root.model.filterTextPattern
                        onTextEdited: root.model.filterTextPattern = text
                    }
                }
                QBHairline {}
                FilterRow {
                    title: "Copied in the last"
                    Row {
                        width: 240
                        spacing: 8
                        QBTextField {
                            id: daysField
                            objectName: "daysBack"
                            label: "Copied in the last, days"
                            width: 64
                            implicitHeight: 28
                            placeholderText: "Any"
                            focused: activeFocus
                            text: root.model.filterDaysBack
                            onTextEdited: {
                                root.model.filterDaysBack = text
                                // Refused characters leave the field at once.
                                if (text !== root.model.filterDaysBack)
                                    text = Qt.binding(() => root.model.filterDaysBack)
                            }
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: "days"
                            font: QB.systemFont(13)
                            color: QB.text2
                            textFormat: Text.PlainText
                        }
                    }
                }
            }
        }
    }

    // Live count
    Rectangle {
        objectName: "matchCallout"
        Layout.fillWidth: true
        implicitHeight: callout.implicitHeight + 20
        radius: root.playful ? 14 : 8
        color: QB.accentSoft
        RowLayout {
            id: callout
            anchors.fill: parent
            anchors.leftMargin: 12
            anchors.rightMargin: 12
            spacing: 8
            QBSymbol {
                symbol: "line.3.horizontal.decrease"
                size: 12
                color: QB.accentText
            }
            Text {
                objectName: "countText"
                Layout.fillWidth: true
                text: root.model.countText
                font: QB.systemFont(12, Font.Medium)
                color: QB.accentText
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
            }
        }
    }

    Text {
        objectName: "error"
        Layout.fillWidth: true
        visible: root.model.errorMessage !== ""
        text: root.model.errorMessage
        font: QB.systemFont(11)
        color: QB.red
        wrapMode: Text.Wrap
        textFormat: Text.PlainText
    }

    footerLeading: [
        AbstractButton {
            id: deleteButton
            objectName: "delete"
            Accessible.name: "Delete collection"
            Accessible.onPressAction: if (deleteButton.enabled) deleteButton.clicked()
            visible: root.model.editing
            implicitWidth: implicitContentWidth + 24
            implicitHeight: 28
            QBFocusRing {
                shown: deleteButton.visualFocus
            }
            HoverHandler {
                cursorShape: Qt.PointingHandCursor
            }
            contentItem: Text {
                text: "Delete collection"
                font: QB.look.uiFont(12, Font.Medium)
                color: QB.red
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                textFormat: Text.PlainText
            }
            background: null
            onClicked: root.model.showDeleteConfirm = true
        },
        Item {
            Layout.fillWidth: true
        }
    ]

    QBAlert {
        id: deleteConfirm
        objectName: "deleteConfirm"
        parent: root
        title: root.model.deleteTitle
        message: "Items stay in your history. Only the collection is removed."
        confirmText: "Delete collection"
        destructive: true
        visible: root.model.showDeleteConfirm
        onAccepted: root.model.deleteCollection()
        onClosed: root.model.showDeleteConfirm = false
    }
}
