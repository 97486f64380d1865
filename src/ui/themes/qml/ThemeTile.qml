import QtQuick
import Quillbox.Design
import Quillbox.Themes

// The tile of one theme: its drawing, its name and "Custom" or "Built in";
// a click makes it the app theme. A custom theme's tile has a menu of its
// actions. Tab reaches the tile (ringed): Space (or a screen reader's Press)
// chooses the theme, and on a custom theme's tile the Menu key or Shift+F10
// opens its menu.
Rectangle {
    id: root

    required property string themeId
    required property string name
    required property bool custom
    required property bool selected
    required property ThemeColors colors

    signal chosen
    signal editRequested
    signal duplicateRequested
    signal exportRequested
    signal showRequested
    signal deleteRequested

    objectName: "themeTile_" + root.themeId
    implicitWidth: 148
    implicitHeight: column.implicitHeight + 20
    radius: QB.playful ? 16 : 10
    color: QB.raised
    border.color: selected ? QB.accent : QB.line
    border.width: selected ? 2 : (QB.playful ? 1.5 : 1)

    activeFocusOnTab: true
    Accessible.role: Accessible.RadioButton
    Accessible.name: root.name
    Accessible.checked: root.selected
    Accessible.onPressAction: root.chosen()
    Keys.onSpacePressed: root.chosen()
    Keys.onPressed: event => {
        if (root.custom && (event.key === Qt.Key_Menu
                            || (event.key === Qt.Key_F10 && event.modifiers === Qt.ShiftModifier))) {
            event.accepted = true
            root.openMenu()
        }
    }
    function openMenu() {
        menu.popup(menuButton, 0, menuButton.height + 2)
    }

    QBFocusRing {
        shown: root.activeFocus
        radius: root.radius + inset
    }

    QBToolTip {
        shown: tileArea.containsMouse && !menu.visible
        text: root.name
        delay: 800
    }

    MouseArea {
        id: tileArea
        anchors.fill: parent
        hoverEnabled: true
        onClicked: root.chosen()
    }

    Column {
        id: column
        x: 10
        y: 10
        width: parent.width - 20
        spacing: 0

        ThemeThumbnail {
            objectName: "thumbnail"
            width: parent.width
            height: 78
            palette: root.colors
            dark: QB.dark
        }
        Item {
            width: 1
            height: 10
        }
        Item {
            width: parent.width
            height: 18
            Text {
                anchors.left: parent.left
                anchors.right: menuButton.visible ? menuButton.left : parent.right
                anchors.rightMargin: menuButton.visible ? 4 : 0
                anchors.verticalCenter: parent.verticalCenter
                text: root.name
                font: QB.look.uiFont(13, Font.DemiBold)
                color: QB.text
                elide: Text.ElideRight
                maximumLineCount: 1
                textFormat: Text.PlainText
            }
            Item {
                id: menuButton
                objectName: "moreButton"
                visible: root.custom
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                width: 20
                height: 18
                QBSymbol {
                    anchors.centerIn: parent
                    symbol: "ellipsis"
                    size: 12
                    color: QB.text2
                }
                MouseArea {
                    id: menuArea
                    anchors.fill: parent
                    hoverEnabled: true
                    cursorShape: Qt.PointingHandCursor
                    onClicked: root.openMenu()
                }
                QBToolTip {
                    shown: menuArea.containsMouse && !menu.visible
                    text: "Theme actions"
                    delay: 800
                }
            }
        }
        Text {
            topPadding: 4
            text: root.custom ? "Custom" : "Built in"
            font: QB.systemFont(11)
            color: QB.text3
            textFormat: Text.PlainText
        }
    }

    // Opened from the keyboard, the focus comes back to the tile, unless
    // an entry opened something that took it (the delete alert, a sheet).
    QBFocusReturn {
        popup: menu
    }
    QBMenu {
        id: menu
        objectName: "actionsMenu"
        QBMenuItem {
            text: "Edit…"
            symbol: "pencil"
            onTriggered: root.editRequested()
        }
        QBMenuItem {
            text: "Duplicate"
            symbol: "plus.square.on.square"
            onTriggered: root.duplicateRequested()
        }
        QBMenuItem {
            text: "Export…"
            symbol: "square.and.arrow.up"
            onTriggered: root.exportRequested()
        }
        QBMenuItem {
            text: "Show in Files"
            symbol: "folder"
            onTriggered: root.showRequested()
        }
        QBMenuSeparator {}
        QBMenuItem {
            text: "Delete…"
            symbol: "trash"
            destructive: true
            onTriggered: root.deleteRequested()
        }
    }
}
