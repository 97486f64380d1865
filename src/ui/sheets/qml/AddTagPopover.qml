pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Quillbox.Design
import Quillbox.Sheets

// The form of the add-tag popover: name, colour, preview, Cancel and Add.
// Return adds a valid name, Escape cancels; the presenter closes it on the
// model's `dismissed`.
Rectangle {
    id: root

    required property AddTagPopoverModel model

    // The swatch at `at`, else the name field.
    function focusSwatch(at: int) {
        const swatch = swatches.itemAt(at)
        if (swatch)
            swatch.forceActiveFocus(Qt.TabFocusReason)
        else
            nameField.forceActiveFocus(Qt.TabFocusReason)
    }

    // Gives the name field the keyboard focus (the presenter calls it on showing).
    function focusName() {
        nameField.forceActiveFocus()
    }

    implicitWidth: 260
    implicitHeight: column.implicitHeight + 32
    color: QB.raised
    // Its own edge, so that it stands apart from the pane it opens over.
    radius: QB.playful ? 14 : 10
    border.color: QB.line2
    border.width: 1

    ColumnLayout {
        id: column
        anchors.fill: parent
        anchors.margins: 16
        spacing: 14

        Text {
            text: "Add tag"
            font: QB.look.uiFont(13, Font.DemiBold)
            color: QB.text
            textFormat: Text.PlainText
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 6
            QBTextField {
                id: nameField
                objectName: "tagName"
                Layout.fillWidth: true
                implicitHeight: 28
                label: "New tag"
                placeholderText: "Tag name"
                focused: activeFocus
                text: root.model.tagName
                onTextEdited: root.model.tagName = text
                Keys.onReturnPressed: root.model.add()
                Keys.onEnterPressed: root.model.add()
                Keys.onEscapePressed: root.model.cancel()
                // Tab goes round the popover's own controls (the swatches are
                // made anew each time it opens: looked up on the key).
                Keys.onTabPressed: root.focusSwatch(0)
                Keys.onBacktabPressed: {
                    if (addButton.enabled)
                        addButton.forceActiveFocus(Qt.BacktabFocusReason)
                    else
                        cancelButton.forceActiveFocus(Qt.BacktabFocusReason)
                }
            }
            Text {
                objectName: "validationMessage"
                Layout.fillWidth: true
                visible: root.model.validationMessage !== ""
                text: root.model.validationMessage
                font: QB.systemFont(11)
                color: QB.red
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
            }
        }

        ColumnLayout {
            spacing: 8
            QBFieldLabel {
                text: "Color"
            }
            Row {
                spacing: 8
                Accessible.role: Accessible.List
                Accessible.name: "Color"
                Repeater {
                    id: swatches
                    model: root.model.colorOptions
                    delegate: ColorSwatch {
                        required property string modelData
                        required property int index
                        objectName: "swatch-" + modelData
                        // From the last one on to Cancel, from the first back to the name.
                        Keys.onTabPressed: event => {
                            event.accepted = index === swatches.count - 1
                            if (event.accepted)
                                cancelButton.forceActiveFocus(Qt.TabFocusReason)
                        }
                        Keys.onBacktabPressed: event => {
                            event.accepted = index === 0
                            if (event.accepted)
                                nameField.forceActiveFocus(Qt.BacktabFocusReason)
                        }
                        swatchColor: QB.look.tagSwatch(modelData)
                        selected: root.model.selectedColor === modelData
                        help: root.model.colorTitle(modelData)
                        onClicked: root.model.selectedColor = modelData
                    }
                }
            }
        }

        RowLayout {
            visible: root.model.trimmedName !== ""
            spacing: 8
            QBFieldLabel {
                text: "Preview"
            }
            TagPreviewChip {
                objectName: "preview"
                Layout.maximumWidth: 180
                name: root.model.trimmedName
                colorName: root.model.selectedColor
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            Item {
                Layout.fillWidth: true
            }
            QBButton {
                id: cancelButton
                objectName: "cancel"
                Keys.onTabPressed: {
                    if (addButton.enabled)
                        addButton.forceActiveFocus(Qt.TabFocusReason)
                    else
                        nameField.forceActiveFocus(Qt.TabFocusReason)
                }
                Keys.onBacktabPressed: root.focusSwatch(swatches.count - 1)
                text: "Cancel"
                kind: QBButton.Secondary
                buttonHeight: 28
                hPadding: 12
                font: QB.look.uiFont(12, Font.Medium)
                onClicked: root.model.cancel()
            }
            QBButton {
                id: addButton
                objectName: "add"
                KeyNavigation.tab: nameField
                KeyNavigation.backtab: cancelButton
                text: "Add tag"
                kind: QBButton.Primary
                buttonHeight: 28
                hPadding: 12
                font: QB.look.uiFont(12, Font.Medium)
                enabled: root.model.isValid
                opacity: enabled ? 1.0 : 0.5
                onClicked: root.model.add()
            }
        }
    }
}
