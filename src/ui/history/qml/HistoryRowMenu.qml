pragma ComponentBehavior: Bound

import QtQuick
import Quillbox.Detail
import Quillbox.History

// The context menu of a history row. `model.open(clipId)` reads the clip
// before the menu is shown; the entries follow its type, pin state and the
// paste target. Edit, Save as Snippet and Extract Text open the window's
// sheets on the clip.
DetailMenu {
    id: menu

    required property RowMenuModel model
    readonly property bool hasTarget: menu.model.targetAppName !== ""

    delegate: HistoryMenuItem {}

    // Opens the menu for a clip at a point of `item`.
    function openFor(clipId: string, item: Item, x: real, y: real) {
        menu.model.open(clipId)
        menu.popup(item, x, y)
    }

    HistoryMenuItem {
        text: "Copy"
        symbol: "doc.on.doc"
        shortcut: "Ctrl+C"
        onTriggered: menu.model.copy()
    }
    HistoryMenuItem {
        text: "Copy as Plain Text"
        symbol: "doc.plaintext"
        shortcut: "Ctrl+Shift+C"
        shown: menu.model.canCopyUnformatted
        onTriggered: menu.model.copyAsPlainText()
    }
    HistoryMenuSeparator {}
    HistoryMenuItem {
        text: "Paste"
        symbol: "doc.on.clipboard"
        shortcut: "Ctrl+V"
        shown: menu.hasTarget
        onTriggered: menu.model.paste()
    }
    HistoryMenuItem {
        text: "Paste to " + menu.model.targetAppName
        symbol: "arrow.forward.square"
        shown: menu.hasTarget
        onTriggered: menu.model.paste()
    }
    HistoryMenuItem {
        text: "Paste to " + menu.model.targetAppName + " Unformatted"
        symbol: "arrow.forward.square.fill"
        shortcut: "Ctrl+Shift+V"
        shown: menu.hasTarget && menu.model.canCopyUnformatted
        onTriggered: menu.model.pasteUnformatted()
    }
    HistoryMenuSeparator {
        shown: menu.hasTarget
    }
    HistoryMenuItem {
        text: "Edit"
        symbol: "pencil"
        shortcut: "Ctrl+E"
        shown: menu.model.isTextual
        onTriggered: menu.model.edit()
    }
    HistoryMenuItem {
        text: "Save as Snippet"
        symbol: "doc.text.below.ecg"
        shown: menu.model.isTextual
        onTriggered: menu.model.saveAsSnippet()
    }
    HistorySubmenu {
        id: transformMenu
        title: "Transform"
        symbol: "wand.and.stars"
        shown: menu.model.canTransform

        Instantiator {
            model: menu.model.transformCategories
            delegate: HistorySubmenu {
                id: category
                required property var modelData
                title: category.modelData.title
                symbol: category.modelData.symbol

                Instantiator {
                    model: category.modelData.transforms
                    delegate: HistoryMenuItem {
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
    HistoryMenuSeparator {
        shown: menu.model.isLink
    }
    HistoryMenuItem {
        text: "Open in Browser"
        symbol: "safari"
        shown: menu.model.isLink
        onTriggered: menu.model.openInBrowser()
    }
    HistoryMenuItem {
        text: "View in Files"
        symbol: "folder"
        shown: menu.model.canViewInFiles
        onTriggered: menu.model.viewInFiles()
    }
    HistoryMenuItem {
        text: "Extract Text from Image"
        symbol: "doc.text.viewfinder"
        shown: menu.model.isImage
        onTriggered: menu.model.extractText()
    }
    HistoryMenuSeparator {
        shown: menu.model.hasCollections
    }
    HistorySubmenu {
        id: addMenu
        title: "Add to collection"
        symbol: "folder.badge.plus"
        shown: menu.model.hasCollections

        Instantiator {
            model: menu.model.collectionAddEntries
            delegate: HistoryMenuItem {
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
    HistoryMenuItem {
        text: menu.model.collectionRemoveTitle
        symbol: "folder.badge.minus"
        shown: menu.model.collectionRemoveStyle === "button"
        onTriggered: menu.model.removeFromCollection(0)
    }
    HistorySubmenu {
        id: removeMenu
        title: menu.model.collectionRemoveTitle
        symbol: "folder.badge.minus"
        shown: menu.model.collectionRemoveStyle === "submenu"

        Instantiator {
            model: menu.model.collectionRemoveEntries
            delegate: HistoryMenuItem {
                required property string modelData
                required property int index
                text: modelData
                onTriggered: menu.model.removeFromCollection(index)
            }
            onObjectAdded: (index, object) => removeMenu.insertItem(index, object)
            onObjectRemoved: (index, object) => removeMenu.removeItem(object)
        }
    }
    HistoryMenuSeparator {}
    HistoryMenuItem {
        text: menu.model.isPinned ? "Unpin" : "Pin"
        symbol: menu.model.isPinned ? "pin.slash" : "pin"
        shortcut: "Ctrl+P"
        onTriggered: menu.model.togglePin()
    }
    HistorySubmenu {
        title: "Set Expiry"
        symbol: "timer"

        HistoryMenuItem {
            text: "30 seconds"
            onTriggered: menu.model.setExpiry(30)
        }
        HistoryMenuItem {
            text: "1 minute"
            onTriggered: menu.model.setExpiry(60)
        }
        HistoryMenuItem {
            text: "5 minutes"
            onTriggered: menu.model.setExpiry(300)
        }
        HistoryMenuItem {
            text: "30 minutes"
            onTriggered: menu.model.setExpiry(1800)
        }
        HistoryMenuSeparator {}
        HistoryMenuItem {
            text: "Remove Expiry"
            onTriggered: menu.model.setExpiry(0)
        }
    }
    HistoryMenuItem {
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
            const entry = menu.itemAt(i) as HistoryMenuItem
            const submenu = entry ? entry.subMenu as HistorySubmenu : null
            if (!submenu)
                continue
            entry.symbol = Qt.binding(() => submenu.symbol)
            entry.shown = Qt.binding(() => submenu.shown)
        }
    }
}
