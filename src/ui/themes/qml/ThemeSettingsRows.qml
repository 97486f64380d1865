pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import Quillbox.Design
import Quillbox.Themes

// The theme rows of the General page: the tiles of Classic, Playful and
// every custom theme (a click makes a theme the app theme), and the row
// that creates, imports and exports themes. Sheets, alerts and panels are
// the ThemeSheetHost's. After a save, an import's "Use now" or a delete,
// the keys go to the tile the model names (`focusThemeId`) once no sheet or
// alert is in front.
Column {
    id: root

    required property ThemeSettingsModel model

    width: parent ? parent.width : implicitWidth
    Component.onCompleted: {
        root.model.reload()
        focusLater.restart()
    }

    function focusTile() {
        const id = root.model.focusThemeId
        // A page on its way out (the window is rebuilt as the theme changes)
        // leaves it to the new one.
        if (id === "" || !root.visible || root.Window.window === null || root.model.sheet !== null
                || root.model.confirmingDelete || root.model.alertTitle !== "")
            return
        for (const tiles of [builtInTiles, customTiles]) {
            for (let i = 0; i < tiles.count; ++i) {
                const tile = tiles.itemAt(i) as ThemeTile
                if (tile && tile.themeId === id && tile.visible)
                    tile.forceActiveFocus(Qt.TabFocusReason)
            }
        }
        // Asked once: a tile that is not there (any more) is not waited for.
        root.model.focusThemeTaken()
    }
    // On the next turn: a sheet or alert that is closing gives the keys back first.
    Timer {
        id: focusLater
        interval: 0
        onTriggered: root.focusTile()
    }
    Connections {
        target: root.model
        function onFocusThemeIdChanged() { focusLater.restart() }
        function onSheetChanged() { focusLater.restart() }
        function onDeletingChanged() { focusLater.restart() }
        function onAlertChanged() { focusLater.restart() }
    }

    Column {
        id: block
        objectName: "themeBlock"
        x: 14
        width: parent.width - 28
        topPadding: 12
        bottomPadding: 14
        spacing: 10

        Column {
            width: parent.width
            spacing: 2
            Text {
                text: "App theme"
                font: QB.systemFont(13)
                color: QB.text
                textFormat: Text.PlainText
            }
            Text {
                width: parent.width
                text: "Colors for every Quillbox window. Custom themes keep Classic’s layout, fonts and shapes."
                font: QB.systemFont(11)
                color: QB.text3
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
            }
        }

        Column {
            id: tiles
            objectName: "tiles"
            width: parent.width
            spacing: 10

            // Adaptive columns from 148 to 168 wide, 10 apart.
            readonly property int columns: Math.max(1, Math.floor((width + 10) / 158))
            readonly property real tileWidth: Math.min(168, (width - (columns - 1) * 10) / columns)

            Row {
                objectName: "builtInRow"
                spacing: 10
                Repeater {
                    id: builtInTiles
                    model: root.model.builtInThemes
                    delegate: tileDelegate
                }
            }
            Flow {
                objectName: "customGrid"
                visible: root.model.customThemes.count > 0
                width: parent.width
                spacing: 10
                Repeater {
                    id: customTiles
                    model: root.model.customThemes
                    delegate: tileDelegate
                }
            }
        }
    }

    Component {
        id: tileDelegate
        ThemeTile {
            id: tile
            width: tile.custom ? tiles.tileWidth : 148
            onChosen: root.model.select(tile.themeId)
            onEditRequested: root.model.edit(tile.themeId)
            onDuplicateRequested: root.model.duplicate(tile.themeId)
            onExportRequested: root.model.runExport(tile.themeId)
            onShowRequested: root.model.showInFiles(tile.themeId)
            onDeleteRequested: root.model.requestDelete(tile.themeId)
        }
    }

    QBGroupDivider { inset: 14 }

    Item {
        objectName: "customThemesRow"
        width: parent.width
        implicitHeight: Math.max(texts.implicitHeight, buttons.implicitHeight) + 22

        Column {
            id: texts
            x: 14
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - 28 - buttons.width - 12
            spacing: 2
            Text {
                text: "Custom themes"
                font: QB.systemFont(13)
                color: QB.text
                textFormat: Text.PlainText
            }
            Text {
                width: parent.width
                text: "Saved as .json files you can share."
                font: QB.systemFont(11)
                color: QB.text3
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
            }
        }
        Row {
            id: buttons
            anchors.right: parent.right
            anchors.rightMargin: 14
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8
            QBButton {
                objectName: "newThemeButton"
                text: "New theme…"
                symbol: "plus"
                kind: QBButton.Secondary
                buttonHeight: 28
                hPadding: 12
                onClicked: root.model.newTheme()
            }
            QBButton {
                objectName: "importButton"
                text: "Import…"
                symbol: "square.and.arrow.down"
                kind: QBButton.Secondary
                buttonHeight: 28
                hPadding: 12
                onClicked: root.model.runImport()
            }
            QBButton {
                id: exportButton
                objectName: "exportButton"
                text: "Export…"
                symbol: "square.and.arrow.up"
                kind: QBButton.Secondary
                buttonHeight: 28
                hPadding: 12
                hoverEnabled: true
                onClicked: root.model.runExport("")
                QBToolTip {
                    shown: exportButton.hovered
                    text: "Export the selected theme as .json"
                    delay: 800
                }
            }
        }
    }
}
