import QtQuick
import Quillbox.Design
import Quillbox.Detail

// The top row of the detail pane: the clip's kind, where and when it was
// copied, and pin, edit, expiry, delete and the more menu.
Item {
    id: root

    required property DetailViewModel model

    implicitHeight: 44

    Row {
        id: leading
        anchors.left: parent.left
        anchors.leftMargin: 24
        anchors.verticalCenter: parent.verticalCenter
        width: Math.max(0, buttons.x - 8 - anchors.leftMargin)
        spacing: 8
        clip: true

        QBTypeBadge {
            id: badge
            objectName: "typeBadge"
            anchors.verticalCenter: parent.verticalCenter
            kind: root.model.header.kind
        }
        // A long source gives way; the time stays whole.
        Row {
            objectName: "copiedFrom"
            anchors.verticalCenter: parent.verticalCenter
            Text {
                objectName: "copiedFromSource"
                width: Math.min(implicitWidth, Math.max(0, leading.width - badge.width - leading.spacing
                                                           - copiedTime.implicitWidth))
                text: root.model.header.copiedFromSource
                font: QB.systemFont(12)
                color: QB.text2
                elide: Text.ElideRight
                maximumLineCount: 1
                textFormat: Text.PlainText
            }
            Text {
                id: copiedTime
                objectName: "copiedFromTime"
                text: root.model.header.copiedFromTime
                font: QB.systemFont(12)
                color: QB.text2
                maximumLineCount: 1
                textFormat: Text.PlainText
            }
        }
    }

    Row {
        id: buttons
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8

        QBIconButton {
            objectName: "pinButton"
            symbol: root.model.header.isPinned ? "pin.fill" : "pin"
            tint: root.model.header.isPinned ? QB.accentText : undefined
            help: root.model.header.isPinned ? "Unpin (Ctrl+P)" : "Pin (Ctrl+P)"
            onClicked: root.model.togglePin()
        }
        QBIconButton {
            objectName: "editButton"
            visible: root.model.header.canEdit
            symbol: "pencil"
            help: "Edit (Ctrl+E)"
            onClicked: root.model.requestEdit()
        }
        QBIconButton {
            id: expiryButton
            objectName: "expiryButton"
            symbol: "timer"
            tint: root.model.header.hasExpiry ? QB.accentText : QB.text2
            help: "Set expiry"
            onClicked: expiryMenu.popup(expiryButton, 0, expiryButton.height + 4)

            QBMenu {
                id: expiryMenu
                QBMenuItem { text: "30 seconds"; onTriggered: root.model.setExpiry(30) }
                QBMenuItem { text: "1 minute"; onTriggered: root.model.setExpiry(60) }
                QBMenuItem { text: "5 minutes"; onTriggered: root.model.setExpiry(300) }
                QBMenuItem { text: "30 minutes"; onTriggered: root.model.setExpiry(1800) }
                QBMenuSeparator {}
                QBMenuItem { text: "Remove Expiry"; onTriggered: root.model.removeExpiry() }
            }
        }
        QBIconButton {
            objectName: "deleteButton"
            symbol: "trash"
            opacity: root.model.header.isPinned ? 0.4 : 1.0
            help: root.model.header.isPinned ? "Unpin to delete" : "Delete (Ctrl+Backspace)"
            onClicked: root.model.requestDelete()
        }
        QBIconButton {
            id: moreButton
            objectName: "moreButton"
            symbol: "ellipsis"
            help: "More actions"
            onClicked: moreMenu.popup(moreButton, moreButton.width - moreMenu.width, moreButton.height + 4)

            DetailMoreMenu {
                id: moreMenu
                model: root.model
            }
        }
    }
}
