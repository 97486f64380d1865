import QtQuick
import QtQuick.Controls.Basic
import Quillbox.Detail

// The header's more menu: copy, copy as plain text, open in the browser,
// show in the file manager, extract text, save as snippet and the
// collections. Entries that do not apply to the clip are left out.
DetailMenu {
    id: menu

    required property DetailViewModel model

    DetailMenuItem {
        text: "Copy to Clipboard"
        symbol: "doc.on.doc"
        onTriggered: menu.model.copy()
    }
    DetailMenuItem {
        text: "Copy as Plain Text"
        symbol: "doc.plaintext"
        visible: menu.model.canCopyAsPlainText
        height: visible ? implicitHeight : 0
        onTriggered: menu.model.copyAsPlainText()
    }
    MenuSeparator {
        visible: menu.model.canOpenInBrowser
        height: visible ? implicitHeight : 0
    }
    DetailMenuItem {
        text: "Open in Browser"
        symbol: "safari"
        visible: menu.model.canOpenInBrowser
        height: visible ? implicitHeight : 0
        onTriggered: menu.model.openInBrowser()
    }
    MenuSeparator {
        visible: menu.model.canViewInFiles
        height: visible ? implicitHeight : 0
    }
    DetailMenuItem {
        text: "View in Files"
        symbol: "folder"
        visible: menu.model.canViewInFiles
        height: visible ? implicitHeight : 0
        onTriggered: menu.model.viewInFiles()
    }
    MenuSeparator {
        visible: menu.model.canExtractText
        height: visible ? implicitHeight : 0
    }
    DetailMenuItem {
        text: "Extract Text…"
        symbol: "doc.text.viewfinder"
        visible: menu.model.canExtractText
        height: visible ? implicitHeight : 0
        onTriggered: menu.model.extractText()
    }
    DetailMenuItem {
        text: "Save as Snippet…"
        symbol: "curlybraces"
        visible: menu.model.canSaveAsSnippet
        height: visible ? implicitHeight : 0
        onTriggered: menu.model.saveAsSnippet()
    }
    MenuSeparator {
        visible: menu.model.hasCollections
        height: visible ? implicitHeight : 0
    }
    DetailMenuItem {
        objectName: "addToCollection"
        text: menu.model.collectionAddTitle + " ›"
        symbol: "folder.badge.plus"
        visible: menu.model.hasCollections
        height: visible ? implicitHeight : 0
        onTriggered: addMenu.popup()
    }
    DetailMenuItem {
        objectName: "removeFromCollection"
        text: menu.model.collectionRemoveTitle + (menu.model.collectionRemoveStyle === "submenu" ? " ›" : "")
        symbol: "folder.badge.minus"
        visible: menu.model.collectionRemoveStyle !== "none"
        height: visible ? implicitHeight : 0
        onTriggered: {
            if (menu.model.collectionRemoveStyle === "button")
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
