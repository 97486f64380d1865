import QtQuick
import Quillbox.Design
import Quillbox.Detail

// The header's more menu: copy, copy as plain text, open in the browser,
// show in the file manager, extract text, save as snippet and the
// collections. Entries that do not apply to the clip are left out.
QBMenu {
    id: menu

    required property DetailViewModel model

    QBMenuItem {
        text: "Copy to Clipboard"
        symbol: "doc.on.doc"
        onTriggered: menu.model.copy()
    }
    QBMenuItem {
        text: "Copy as Plain Text"
        symbol: "doc.plaintext"
        shown: menu.model.header.canCopyAsPlainText
        onTriggered: menu.model.copyAsPlainText()
    }
    QBMenuSeparator {
        shown: menu.model.header.canOpenInBrowser
    }
    QBMenuItem {
        text: "Open in Browser"
        symbol: "safari"
        shown: menu.model.header.canOpenInBrowser
        onTriggered: menu.model.openInBrowser()
    }
    QBMenuSeparator {
        shown: menu.model.header.canViewInFiles
    }
    QBMenuItem {
        text: "View in Files"
        symbol: "folder"
        shown: menu.model.header.canViewInFiles
        onTriggered: menu.model.viewInFiles()
    }
    QBMenuSeparator {
        shown: menu.model.header.canExtractText
    }
    QBMenuItem {
        text: "Extract Text…"
        symbol: "doc.text.viewfinder"
        shown: menu.model.header.canExtractText
        onTriggered: menu.model.extractText()
    }
    QBMenuItem {
        text: "Save as Snippet…"
        symbol: "curlybraces"
        shown: menu.model.header.canSaveAsSnippet
        onTriggered: menu.model.saveAsSnippet()
    }
    QBMenuSeparator {
        shown: menu.model.header.hasCollections
    }
    QBMenuItem {
        objectName: "addToCollection"
        text: menu.model.header.collectionAddTitle + " ›"
        symbol: "folder.badge.plus"
        shown: menu.model.header.hasCollections
        onTriggered: addMenu.popup()
    }
    QBMenuItem {
        objectName: "removeFromCollection"
        text: menu.model.header.collectionRemoveTitle + (menu.model.header.collectionRemoval === DetailStates.RemovalSubmenu ? " ›" : "")
        symbol: "folder.badge.minus"
        shown: menu.model.header.collectionRemoval !== DetailStates.NoRemoval
        onTriggered: {
            if (menu.model.header.collectionRemoval === DetailStates.RemovalButton)
                menu.model.removeFromCollection(0)
            else
                removeMenu.popup()
        }
    }

    // The collections to add the clip to, and those to take it out of.
    readonly property CollectionSubmenu addMenu: CollectionSubmenu {
        id: addMenu
        model: menu.model
        removing: false
    }
    readonly property CollectionSubmenu removeMenu: CollectionSubmenu {
        id: removeMenu
        model: menu.model
        removing: true
    }
}
