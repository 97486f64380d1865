pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quillbox.Design
import Quillbox.Gallery

// Every shared control, in the family and appearance chosen at the top.
Rectangle {
    id: root
    color: QB.win
    implicitWidth: 1240
    implicitHeight: page.implicitHeight + 48

    property string lastAction

    ColumnLayout {
        id: page
        x: 24
        y: 24
        width: root.width - 48
        spacing: 24

        RowLayout {
            Layout.fillWidth: true
            spacing: 16
            QuillboxLogoView { size: 32 }
            Text {
                text: "Quillbox controls"
                font: QB.look.uiFont(20, Font.Bold)
                color: QB.text
            }
            Item { Layout.fillWidth: true }
            QBSegmented {
                objectName: "familyPicker"
                options: [{ value: "classic", title: "Classic" }, { value: "playful", title: "Playful" }]
                selection: Gallery.themeId
                onActivated: value => Gallery.themeId = value
            }
            QBSegmented {
                objectName: "appearancePicker"
                options: [[false, "Light"], [true, "Dark"]]
                selection: Gallery.dark
                onActivated: value => Gallery.dark = value
            }
        }

        QBHairline {}

        Row {
            spacing: 32

            // Column 1
            Column {
                width: 360
                spacing: 28

                GallerySection {
                    title: "Keycaps and key hints"
                    Row {
                        spacing: 6
                        QBKeycap { objectName: "keycapCtrl"; label: "Ctrl" }
                        QBKeycap { label: "Shift" }
                        QBKeycap { label: "Esc" }
                        QBKeycap { objectName: "keycapK"; label: "K" }
                        QBKeycap { label: "Space"; size: 13; keyHeight: 24 }
                    }
                    QBKeys { objectName: "keysRow"; keys: ["Ctrl", "Shift", "Space"] }
                    QBKeyHint { objectName: "hintPaste"; keys: ["Enter"]; label: "Paste" }
                    QBKeyHint { keys: ["Ctrl", "Shift", "V"]; label: "Paste as plain text" }
                    QBKeyHint { objectName: "hintEmpty"; keys: []; label: "A caption alone" }
                }

                GallerySection {
                    title: "Buttons"
                    FlowLayout {
                        width: parent.width
                        spacing: 8
                        QBButton { objectName: "buttonPrimary"; kind: QBButton.Primary; text: "Paste"; shortcut: "Enter"; onClicked: root.lastAction = "paste" }
                        QBButton { objectName: "buttonSecondary"; kind: QBButton.Secondary; text: "Copy"; symbol: "doc.on.doc" }
                        QBButton { objectName: "buttonGhost"; kind: QBButton.Ghost; text: "Cancel"; shortcut: "Esc" }
                        QBButton { objectName: "buttonDestructive"; kind: QBButton.Destructive; text: "Delete"; symbol: "trash" }
                    }
                    QBButton { objectName: "buttonFull"; width: 300; kind: QBButton.Primary; fullWidth: true; text: "Add to paste stack"; symbol: "plus" }
                    Row {
                        spacing: 6
                        QBIconButton { objectName: "iconPlain"; symbol: "gearshape"; help: "Settings" }
                        QBIconButton { objectName: "iconActive"; symbol: "pin"; active: true; tint: QB.red }
                        QBIconButton { objectName: "iconTinted"; symbol: "star"; tint: QB.yellow }
                        QBIconButton { symbol: "magnifyingglass"; size: 24; iconSize: 12 }
                    }
                }

                GallerySection {
                    title: "Toggle and segmented control"
                    QBToggle { objectName: "toggleOn"; text: "Play a sound"; checked: true; onToggled: value => checked = value }
                    QBToggle { objectName: "toggleOff"; text: "Launch at login"; checked: false; onToggled: value => checked = value }
                    QBSegmented {
                        objectName: "segmented"
                        options: [{ value: "system", title: "System" }, { value: "light", title: "Light" }, { value: "dark", title: "Dark" }]
                        selection: "light"
                        onActivated: value => selection = value
                    }
                    QBSegmented {
                        objectName: "segmentedNone"
                        options: [[1, "Day"], [7, "Week"], [30, "Month"]]
                        selection: 365
                        onActivated: value => selection = value
                    }
                }

                GallerySection {
                    title: "Progress indicator"
                    Row {
                        spacing: 16
                        QBSpinner { objectName: "spinnerSmall"; width: 16; height: 16; anchors.verticalCenter: parent.verticalCenter }
                        QBSpinner { objectName: "spinner"; width: 24; height: 24; anchors.verticalCenter: parent.verticalCenter }
                        QBSpinner { objectName: "spinnerRegular"; anchors.verticalCenter: parent.verticalCenter }
                        QBSpinner { objectName: "spinnerAccent"; color: QB.accent; anchors.verticalCenter: parent.verticalCenter }
                    }
                }
            }

            // Column 2
            Column {
                width: 360
                spacing: 28

                GallerySection {
                    title: "Badges, type tiles and tag pills"
                    FlowLayout {
                        width: parent.width
                        spacing: 6
                        Repeater {
                            model: ["text", "link", "image", "code", "file", "color"]
                            QBTypeBadge { required property string modelData; objectName: "badge_" + modelData; kind: modelData }
                        }
                        QBTypeBadge { objectName: "badgeJson"; kind: "code"; label: "JSON" }
                    }
                    Row {
                        spacing: 6
                        Repeater {
                            model: ["text", "link", "image", "code", "file", "color"]
                            QBTypeTile { required property string modelData; kind: modelData; size: 28; iconSize: 13 }
                        }
                        QBTypeTile { objectName: "tileSmall"; anchors.verticalCenter: parent.verticalCenter; kind: "link"; size: 24; iconSize: 11 }
                        QBTypeTile { objectName: "tileLarge"; kind: "image"; size: 44; iconSize: 20 }
                    }
                    FlowLayout {
                        width: parent.width
                        spacing: 6
                        QBTagPill { objectName: "tagWork"; tag: "work" }
                        QBTagPill { objectName: "tagRemovable"; tag: "receipts"; removable: true; onRemoveClicked: root.lastAction = "remove receipts" }
                        QBTagPill { tag: "a rather long tag name" }
                    }
                }

                GallerySection {
                    title: "Sidebar items and search field"
                    Rectangle {
                        width: 240
                        implicitHeight: sidebar.implicitHeight + 16
                        color: QB.side
                        radius: QB.playful ? 16 : 10
                        Column {
                            id: sidebar
                            x: 8; y: 8
                            width: parent.width - 16
                            spacing: 2
                            QBSidebarHeader { title: QB.playful ? "Library" : "LIBRARY" }
                            QBSidebarItem { objectName: "sideAll"; symbol: "tray.full"; title: "All items"; count: 1284; selected: true }
                            QBSidebarItem { objectName: "sidePinned"; symbol: "pin"; title: "Pinned"; count: 0 }
                            QBSidebarItem { objectName: "sideSnippets"; symbol: "doc.on.clipboard"; title: "Snippets" }
                            QBSidebarItem { objectName: "sideLong"; symbol: "link"; title: "Links copied from the web browser"; count: 37 }
                            QBSidebarHeader { objectName: "sideHeader"; title: QB.playful ? "Kinds" : "KINDS" }
                            QBSidebarItem {
                                title: "Code"
                                count: 12
                                leading: Component { QBTypeTile { kind: "code"; size: 16; iconSize: 10 } }
                            }
                        }
                    }
                    QBSearchField { objectName: "searchEmpty"; width: parent.width; placeholder: "Search history"; accessibleName: "Search history"; shortcut: "Ctrl+F" }
                    QBSearchField { objectName: "searchText"; width: parent.width; placeholder: "Search"; accessibleName: "Search"; text: "invoice"; radius: 6 }
                    QBSearchField { objectName: "searchPlain"; width: parent.width; placeholder: "Filter apps"; accessibleName: "Filter applications" }
                }

                GallerySection {
                    title: "Flow layout and highlighted text"
                    FlowLayout {
                        objectName: "flow"
                        width: parent.width
                        spacing: 6
                        Repeater {
                            model: ["Surfaces", "Lines", "Text", "Accent", "Content types", "Window", "Sidebar", "Raised", "Field"]
                            QBTagPill { required property string modelData; tag: modelData }
                        }
                    }
                    HighlightedText {
                        objectName: "highlighted"
                        width: parent.width
                        text: "Hello world"
                        highlights: [[6, 5], [0, 5]]
                        font: QB.systemFont(13)
                    }
                    HighlightedText {
                        width: parent.width
                        text: "Invoice <2024> for Müller & Co. — due in 14 days, invoice number 17"
                        highlights: [{ location: 0, length: 7 }, { location: 50, length: 7 }]
                        font: QB.systemFont(13)
                        color: QB.text2
                        wrapMode: Text.Wrap
                    }
                }
            }

            // Column 3
            Column {
                width: 380
                spacing: 28

                GallerySection {
                    title: "Groups, rows and bars"
                    QBGroup {
                        objectName: "group"
                        title: "General"
                        trailing: Component { QBButton { kind: QBButton.Ghost; text: "Reset"; buttonHeight: 24; hPadding: 8 } }
                        QBRow {
                            objectName: "rowToggle"
                            title: "Launch at login"
                            subtitle: "Quillbox starts with your desktop session and waits in the tray."
                            QBToggle { checked: true; onToggled: value => checked = value }
                        }
                        QBGroupDivider { inset: 14 }
                        QBRow {
                            objectName: "rowPlain"
                            title: "Theme"
                            QBMenuField { title: "Classic"; width: 140; MenuItem { text: "Classic" } MenuItem { text: "Playful" } }
                        }
                        QBGroupDivider { objectName: "divider0"; inset: 0 }
                        QBRow {
                            title: "History size"
                            Text { text: "1,000 items"; font: QB.systemFont(13); color: QB.text2 }
                        }
                    }
                    QBGroup {
                        objectName: "groupBare"
                        QBRow { title: "A group without a header" }
                    }
                    QBBottomBar {
                        objectName: "bottomBar"
                        implicitHeight: 52
                        QBButton { kind: QBButton.Ghost; text: "Cancel" }
                        Item { Layout.fillWidth: true }
                        QBButton { kind: QBButton.Primary; text: "Save"; shortcut: "Enter" }
                    }
                    Row {
                        height: 24
                        spacing: 10
                        Text { anchors.verticalCenter: parent.verticalCenter; text: "Left"; font: QB.systemFont(12); color: QB.text2 }
                        QBHairline { objectName: "hairlineVertical"; vertical: true; height: parent.height }
                        Text { anchors.verticalCenter: parent.verticalCenter; text: "Right"; font: QB.systemFont(12); color: QB.text2 }
                    }
                }

                GallerySection {
                    title: "Text fields, labels and menu field"
                    QBFieldLabel { objectName: "fieldLabel"; text: "Name" }
                    QBTextField { objectName: "fieldFocused"; width: parent.width; text: "Ocean"; focused: true }
                    QBFieldLabel { text: "Pattern" }
                    QBTextField { objectName: "fieldMono"; width: parent.width; mono: true; placeholderText: "^INV-[0-9]+$" }
                    Row {
                        spacing: 8
                        QBMenuField { objectName: "menuField"; width: 180; title: "Every day"; MenuItem { text: "Every day" } MenuItem { text: "Every week" } }
                        QBMenuField { objectName: "menuDimmed"; width: 180; title: "Choose a collection… with a long name"; dimmed: true }
                    }
                }

                GallerySection {
                    title: "Sheet header and logo"
                    Rectangle {
                        width: parent.width
                        implicitHeight: sheet.implicitHeight
                        color: QB.win
                        border.color: QB.line
                        radius: QB.playful ? 16 : 10
                        Column {
                            id: sheet
                            width: parent.width
                            QBSheetHeader {
                                objectName: "sheetHeader"
                                symbol: "pencil"
                                title: "Edit text"
                                subtitle: "Saving keeps the original clip"
                                closable: true
                                onCloseClicked: root.lastAction = "close"
                            }
                            QBSheetHeader { objectName: "sheetHeaderPlain"; symbol: "tag"; title: "Tags" }
                        }
                    }
                    Row {
                        spacing: 16
                        QuillboxLogoView { objectName: "logo22"; size: 22; cornerRadius: 4 }
                        QuillboxLogoView { size: 44 }
                        QuillboxLogoView { size: 64 }
                    }
                }
            }
        }
    }
}
