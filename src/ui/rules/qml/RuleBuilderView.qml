pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Quillbox.Design
import Quillbox.Kit
import Quillbox.Rules

// The rule editor sheet: header with the rule's place and switch, the
// builder column (name, "When", "Then"), the test column and the footer
// with Cancel and "Save rule". The add menus open over the whole sheet.
// Ctrl+Enter saves; Escape closes an open menu, else cancels. A screen
// reader reads the sheet and its menus as one dialog named by its title.
Item {
    id: root

    required property ViewHost host
    required property RuleEditorViewModel model

    readonly property RuleEditorViewModel editor: model
    // The column the live test fills.
    readonly property Item liveTestColumn: liveTest
    // The menu last opened, while it is open or its focus is handed back.
    property int openedMenu: RuleEditorViewModel.None
    // The number of actions when the action menu opened.
    property int actionsBefore: 0

    implicitWidth: 744
    implicitHeight: 646
    width: 744
    height: 646
    Accessible.role: Accessible.Dialog
    Accessible.name: root.editor.title
    Accessible.description: root.editor.subtitle

    // The keyboard focus to the name field (the sheet calls it on opening).
    function focusName() {
        nameField.forceActiveFocus()
    }

    // The frames of the two add buttons, in the sheet.
    function updateAnchors() {
        const c = conditions.addButton
        root.editor.setMenuAnchor(RuleEditorViewModel.Condition, c.mapToItem(root, 0, 0, c.width, c.height))
        const a = actions.addButton
        root.editor.setMenuAnchor(RuleEditorViewModel.Action, a.mapToItem(root, 0, 0, a.width, a.height))
    }

    Connections {
        target: root.editor
        function onDismissRequested() {
            root.host.close()
        }
        function onOpenMenuChanged() {
            root.updateAnchors()
            // A menu that closes gives the focus back to the button that opened it.
            // A tag action it added takes the keys in its tag field.
            if (root.editor.openMenu !== RuleEditorViewModel.None) {
                root.openedMenu = root.editor.openMenu
                root.actionsBefore = root.editor.actions.count
            } else if (root.openedMenu !== RuleEditorViewModel.None) {
                const action = root.openedMenu === RuleEditorViewModel.Action
                const added = action && root.editor.actions.count > root.actionsBefore
                root.openedMenu = RuleEditorViewModel.None
                if (!added || !actions.focusValue(root.editor.actions.count - 1))
                    (action ? actions.addButton : conditions.addButton).forceActiveFocus()
            }
        }
    }

    // The keys work wherever the focus is in the window. Ctrl+Enter with a
    // bad pattern is refused by the model, which says why in the footer.
    Shortcut {
        sequences: ["Ctrl+Return", "Ctrl+Enter"]
        onActivated: root.editor.save()
    }
    Shortcut {
        sequence: "Escape"
        enabled: !chooser.visible
        onActivated: sheet.cancelled()
    }

    QBSheet {
        // The add menus open beside the sheet, over it: they hold the keys too.
        focusScope: root
        id: sheet
        objectName: "sheet"
        // The dialog is the view around it, with its menus.
        Accessible.ignored: true
        anchors.fill: parent
        fillsHeight: true
        bodyTopMargin: 0
        bodyBottomMargin: 0
        bodyHorizontalMargin: 0
        bodySpacing: 0

        title: root.editor.title
        subtitle: root.editor.subtitle
        acceptText: "Save rule"
        acceptHelp: root.editor.saveHelp
        acceptModifiers: Qt.ControlModifier
        canAccept: !root.editor.hasInvalidPattern
        onAccepted: root.editor.save()
        // Escape closes an open menu first.
        onCancelled: {
            if (root.editor.openMenu !== RuleEditorViewModel.None)
                root.editor.closeMenu()
            else
                root.editor.cancel()
        }

        headerTile: RuleIconTile {
            objectName: "headerTile"
            glyph: root.editor.headerGlyph
            tint: root.editor.headerTint
            size: 32
            iconSize: root.editor.headerIconSize
        }
        headerTrailing: [
            Text {
                text: "Enabled"
                textFormat: Text.PlainText
                font: QB.systemFont(12)
                color: QB.text2
            },
            QBToggle {
                objectName: "enabled"
                label: "Enabled"
                checked: root.editor.ruleEnabled
                onToggled: value => root.editor.ruleEnabled = value
            }
        ]
        footerLeading: [
            QBSymbol {
                symbol: root.editor.errorMessage !== "" ? "exclamationmark.triangle" : "info.circle"
                size: 12
                color: root.editor.errorMessage !== "" ? QB.red : QB.text3
            },
            Text {
                objectName: "footerNote"
                Layout.fillWidth: true
                text: root.editor.errorMessage !== "" ? root.editor.errorMessage
                                                      : "Detection runs on this computer only."
                textFormat: Text.PlainText
                font: QB.systemFont(11)
                color: root.editor.errorMessage !== "" ? QB.red : QB.text3
                maximumLineCount: 2
                wrapMode: Text.Wrap
                elide: Text.ElideRight
            }
        ]

        RowLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: 0

            Flickable {
                id: builder
                objectName: "builder"
                Layout.preferredWidth: 488
                Layout.fillHeight: true
                clip: true
                contentWidth: width
                contentHeight: column.implicitHeight + 34
                boundsBehavior: Flickable.StopAtBounds
                onContentYChanged: root.updateAnchors()
                onContentHeightChanged: root.updateAnchors()
                ScrollBar.vertical: ScrollBar {
                    Accessible.name: "Rule"
                    policy: builder.contentHeight > builder.height ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
                }

                ColumnLayout {
                    id: column
                    x: 20
                    y: 16
                    width: builder.width - 40
                    spacing: 14

                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 12
                        Text {
                            text: "Name"
                            textFormat: Text.PlainText
                            font: QB.look.uiFont(13, Font.Bold)
                            color: QB.text
                        }
                        RuleField {
                            id: nameField
                            objectName: "name"
                            label: "Name"
                            placeholderText: "Rule name"
                            text: root.editor.name
                            onTextEdited: root.editor.name = text
                        }
                    }

                    RuleConditionsSection {
                        id: conditions
                        Layout.fillWidth: true
                        editor: root.editor
                        onChooseApplication: row => {
                            chooser.conditionRow = row
                            chooserOpener.restart()
                        }
                    }

                    RuleActionsSection {
                        id: actions
                        Layout.fillWidth: true
                        editor: root.editor
                    }
                }
            }

            RuleLiveTestColumn {
                id: liveTest
                Layout.preferredWidth: 256
                Layout.fillHeight: true
                editor: root.editor
                onChooseApplication: {
                    chooser.conditionRow = -1
                    chooserOpener.restart()
                }
            }
        }
    }

    // The open add menu, over the whole sheet: a tap outside the panel only
    // closes it.
    Item {
        id: overlay
        objectName: "menuOverlay"
        anchors.fill: parent
        visible: root.editor.menuPanel !== null

        MouseArea {
            objectName: "clickCatcher"
            anchors.fill: parent
            acceptedButtons: Qt.AllButtons
            onClicked: root.editor.closeMenu()
            onWheel: wheel => wheel.accepted = true
        }

        Repeater {
            model: root.editor.menuPanel ? [root.editor.menuPanel] : []
            delegate: RuleMenuPanel {
                required property RuleMenuPanelModel modelData
                objectName: "menuPanel"
                menu: modelData
                onCloseRequested: root.editor.closeMenu()
            }
        }
    }

    QBAppChooser {
        id: chooser
        objectName: "appChooser"
        property int conditionRow: -1
        apps: root.editor.installedApps
        // For a condition's row, or (-1) for the test sample.
        onChosen: (bundleID, name) => {
            if (conditionRow < 0)
                root.editor.liveTest.chooseSampleApp(bundleID, name)
            else
                root.editor.conditions.addApp(conditionRow, bundleID, name)
        }
    }
    QBFocusReturn {
        popup: chooser
    }
    // The chooser is asked for from a menu entry: it opens once the menu has
    // closed and given the focus back, so that it gives it back there in turn.
    Timer {
        id: chooserOpener
        interval: 0
        onTriggered: chooser.open()
    }
}
