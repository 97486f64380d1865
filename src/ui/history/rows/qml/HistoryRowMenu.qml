pragma ComponentBehavior: Bound

import QtQuick
import Quillbox.Design
import Quillbox.History

// The context menu of a history row. `model.open(clipId)` reads the clip
// before the menu is shown; the entries follow its type, pin state and the
// paste target. Edit, Save as Snippet and Extract Text open the window's
// sheets on the clip.
QBMenu {
    id: menu

    required property RowMenuModel model
    readonly property bool hasTarget: menu.model.targetAppName !== ""

    // Opens the menu for a clip at a point of `item`.
    function openFor(clipId: string, item: Item, x: real, y: real) {
        menu.model.open(clipId)
        menu.popup(item, x, y)
    }

    QBMenuItem {
        text: "Copy"
        symbol: "doc.on.doc"
        shortcut: "Ctrl+C"
        onTriggered: menu.model.copy()
    }
    QBMenuItem {
        text: "Copy as Plain Text"
        symbol: "doc.plaintext"
        shortcut: "Ctrl+Shift+C"
        shown: menu.model.canCopyUnformatted
        onTriggered: menu.model.copyAsPlainText()
    }
    QBMenuSeparator {}
    QBMenuItem {
        text: "Paste"
        symbol: "doc.on.clipboard"
        shortcut: "Ctrl+V"
        shown: menu.hasTarget
        onTriggered: menu.model.paste()
    }
    QBMenuItem {
        text: "Paste to " + menu.model.targetAppName
        symbol: "arrow.forward.square"
        shown: menu.hasTarget
        onTriggered: menu.model.paste()
    }
    QBMenuItem {
        text: "Paste to " + menu.model.targetAppName + " Unformatted"
        symbol: "arrow.forward.square.fill"
        shortcut: "Ctrl+Shift+V"
        shown: menu.hasTarget && menu.model.canCopyUnformatted
        onTriggered: menu.model.pasteUnformatted()
    }
    QBMenuSeparator {
        shown: menu.hasTarget
    }
    QBMenuItem {
        text: "Edit"
        symbol: "pencil"
        shortcut: "Ctrl+E"
        shown: menu.model.isTextual
        onTriggered: menu.model.edit()
    }
    QBMenuItem {
        text: "Save as Snippet"
        symbol: "doc.text.below.ecg"
        shown: menu.model.isTextual
        onTriggered: menu.model.saveAsSnippet()
    }
    QBMenu {
        id: transformMenu
        title: "Transform"
        symbol: "wand.and.stars"
        shown: menu.model.canTransform

        Instantiator {
            model: menu.model.transformCategories
            delegate: QBMenu {
                id: category
                required property var modelData
                title: category.modelData.title
                symbol: category.modelData.symbol

                Instantiator {
                    model: category.modelData.transforms
                    delegate: QBMenuItem {
                        required property var modelData
                        text: modelData.title
                        symbol: modelData.symbol
                        onTriggered: menu.model.applyTransform(modelData.id)
                    }
                    onObjectAdded: (index, object) => category.insertItem(index, object)
                    onObjectRemoved: (index, object) => category.removeItem(object)
                }
            }
            onObjectAdded: (index, object) => transformMenu.insertMenu(index, object)
            onObjectRemoved: (index, object) => transformMenu.removeMenu(object)
        }
    }
    QBMenuSeparator {
        shown: menu.model.isLink
    }
    QBMenuItem {
        text: "Open in Browser"
        symbol: "safari"
        shown: menu.model.isLink
        onTriggered: menu.model.openInBrowser()
    }
    QBMenuItem {
        text: "View in Files"
        symbol: "folder"
        shown: menu.model.canViewInFiles
        onTriggered: menu.model.viewInFiles()
    }
    QBMenuItem {
        text: "Extract Text from Image"
        symbol: "doc.text.viewfinder"
        shown: menu.model.isImage
        onTriggered: menu.model.extractText()
    }
    QBMenuSeparator {
        shown: menu.model.hasCollections
    }
    QBMenu {
        id: addMenu
        title: "Add to collection"
        symbol: "folder.badge.plus"
        shown: menu.model.hasCollections

        Instantiator {
            model: menu.model.collectionAddEntries
            delegate: QBMenuItem {
                required property var modelData
                required property int index
                text: modelData.name
                symbol: modelData.symbol
                enabled: modelData.enabled
                onTriggered: menu.model.addToCollection(index)
            }
            onObjectAdded: (index, object) => addMenu.insertItem(index, object)
            onObjectRemoved: (index, object) => addMenu.removeItem(object)
        }
    }
    QBMenuItem {
        text: menu.model.collectionRemoveTitle
        symbol: "folder.badge.minus"
        shown: menu.model.collectionRemoveStyle === HistoryStates.RemoveButton
        onTriggered: menu.model.removeFromCollection(0)
    }
    QBMenu {
        id: removeMenu
        title: menu.model.collectionRemoveTitle
        symbol: "folder.badge.minus"
        shown: menu.model.collectionRemoveStyle === HistoryStates.RemoveSubmenu

        Instantiator {
            model: menu.model.collectionRemoveEntries
            delegate: QBMenuItem {
                required property string modelData
                required property int index
                text: modelData
                onTriggered: menu.model.removeFromCollection(index)
            }
            onObjectAdded: (index, object) => removeMenu.insertItem(index, object)
            onObjectRemoved: (index, object) => removeMenu.removeItem(object)
        }
    }
    QBMenuSeparator {}
    QBMenuItem {
        text: menu.model.isPinned ? "Unpin" : "Pin"
        symbol: menu.model.isPinned ? "pin.slash" : "pin"
        shortcut: "Ctrl+P"
        onTriggered: menu.model.togglePin()
    }
    QBMenu {
        title: "Set Expiry"
        symbol: "timer"

        QBMenuItem {
            text: "30 seconds"
            onTriggered: menu.model.setExpiry(30)
        }
        QBMenuItem {
            text: "1 minute"
            onTriggered: menu.model.setExpiry(60)
        }
        QBMenuItem {
            text: "5 minutes"
            onTriggered: menu.model.setExpiry(300)
        }
        QBMenuItem {
            text: "30 minutes"
            onTriggered: menu.model.setExpiry(1800)
        }
        QBMenuSeparator {}
        QBMenuItem {
            text: "Remove Expiry"
            onTriggered: menu.model.setExpiry(0)
        }
    }
    QBMenuItem {
        text: "Delete"
        symbol: "trash"
        shortcut: "Ctrl+Backspace"
        destructive: true
        enabled: !menu.model.isPinned
        onTriggered: menu.model.deleteClip()
    }

    // A submenu's entry in this menu takes its symbol and whether it shows.
    Component.onCompleted: {
        for (let i = 0; i < menu.count; ++i) {
            const entry = menu.itemAt(i) as QBMenuItem
            const submenu = entry ? entry.subMenu as QBMenu : null
            if (!submenu)
                continue
            entry.symbol = Qt.binding(() => submenu.symbol)
            entry.shown = Qt.binding(() => submenu.shown)
        }
    }
}
