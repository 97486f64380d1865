pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Templates as T
import Quillbox.Design
import Quillbox.Detail
import Quillbox.Sheets

// The clip's tags with their remove buttons, and "Add tag" while it has
// fewer than ten, which opens the add-tag popover below it.
Item {
    id: root

    required property DetailViewModel model
    // Without it the button is shown dimmed and does nothing.
    property bool canOpenAddTag: true

    implicitHeight: Math.max(20, tags.implicitHeight)

    Text {
        y: 2
        width: 132
        text: "Tags"
        font: QB.systemFont(12)
        color: QB.text2
    }
    Flow {
        id: tags
        objectName: "tags"
        x: 132
        width: root.width - 132
        spacing: 6

        Repeater {
            model: root.model.preview.tags
            delegate: QBTagPill {
                required property string modelData
                height: 20
                tag: modelData
                removable: true
                onRemoveClicked: root.model.removeTag(modelData)
            }
        }
        Rectangle {
            id: addTag
            objectName: "addTagButton"
            visible: root.model.preview.canAddTag
            enabled: root.canOpenAddTag
            opacity: enabled ? 1.0 : 0.5
            implicitWidth: addRow.implicitWidth + 16
            height: 20
            radius: height / 2
            color: "transparent"
            border.color: QB.line2
            border.width: QB.playful ? 1.5 : 1
            activeFocusOnTab: true
            Accessible.role: Accessible.Button
            Accessible.name: "Add tag"
            Accessible.onPressAction: root.model.toggleSheet(DetailStates.AddTag)
            Keys.onSpacePressed: root.model.toggleSheet(DetailStates.AddTag)
            Keys.onReturnPressed: root.model.toggleSheet(DetailStates.AddTag)
            Keys.onEnterPressed: root.model.toggleSheet(DetailStates.AddTag)
            QBFocusRing {
                shown: addTag.activeFocus
                cornerRadius: addTag.radius
            }

            Row {
                id: addRow
                anchors.centerIn: parent
                spacing: 4
                QBSymbol {
                    anchors.verticalCenter: parent.verticalCenter
                    symbol: "plus"
                    size: 9
                    color: QB.text2
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Add tag"
                    font: QB.look.uiFont(11, Font.Medium)
                    color: QB.text2
                }
            }
            MouseArea {
                anchors.fill: parent
                enabled: addTag.enabled
                cursorShape: Qt.PointingHandCursor
                onClicked: root.model.toggleSheet(DetailStates.AddTag)
            }
        }
    }

    AddTagPopoverModel {
        id: addTagModel
        onAdded: (name, color) => root.model.addTag(name, color)
        onDismissed: root.model.closeSheet(DetailStates.AddTag)
    }
    // A dialog to a screen reader (named), holding the keys while open: Tab
    // goes round its own controls; a click outside closes it.
    QBDialog {
        id: addTagPopup
        title: "Add tag"
        objectName: "addTagPopup"
        parent: addTag
        y: addTag.height + 6
        margins: 8
        padding: 0
        visible: root.model.openSheet === DetailStates.AddTag
        focus: true
        closePolicy: T.Popup.CloseOnEscape | T.Popup.CloseOnPressOutsideParent
        onOpened: {
            addTagModel.existingTags = root.model.preview.tags
            addTagModel.reset()
            addTagForm.focusName()
        }
        onClosed: root.model.closeSheet(DetailStates.AddTag)
        AddTagPopover {
            id: addTagForm
            model: addTagModel
        }
        background: Rectangle {
            color: QB.raised
            radius: QB.playful ? 14 : 10
            border.color: QB.line2
            border.width: 1
        }
    }
}
