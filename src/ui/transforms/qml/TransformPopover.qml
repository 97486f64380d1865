pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic
import Quillbox.Transforms
import Quillbox.Design

// The transform picker: the main panel (search field, suggestions, recent
// transforms, the five groups, key hints) and, beside it, the open group's
// submenu. Every row, cursor and preview comes from the picker's model; the
// keys reach it through its key monitor while `active`.
Rectangle {
    id: root

    required property TransformPickerViewModel model
    // While shown: the picker takes the navigation keys of every window.
    property bool active: true

    readonly property bool submenuShown: root.model.submenuKind !== TransformPickerViewModel.NoSubmenu

    function focusSearch() {
        field.forceActiveFocus()
    }

    // The search field takes the focus once the picker is shown.
    onActiveChanged: if (active) focusSearch()
    Component.onCompleted: if (active) focusSearch()

    color: QB.raised
    implicitWidth: 316 + (submenuShown ? 331 : 0)
    implicitHeight: Math.max(main.implicitHeight, submenuShown ? submenu.implicitHeight : 0)

    TransformKeyMonitor {
        picker: root.model
        active: root.active
    }

    ColumnLayout {
        id: main
        objectName: "mainPanel"
        width: 316
        spacing: 0

        // The search field.
        QBSearchField {
            id: field
            objectName: "transformSearchField"
            Layout.fillWidth: true
            Layout.margins: 8
            placeholder: "Search transforms…"
            accessibleName: "Search transforms"
            playfulRadius: 14
            idleBorderWidth: QB.playful ? 1.5 : 1
            focusedBorder: QB.accent
            focusedBorderWidth: 1.5
            glassSize: 12
            sideMargin: 10
            text: root.model.query
            onEdited: root.model.query = field.text
            onCleared: root.model.clearQuery()
        }

        // Searching: the matches and the preview of the highlighted one.
        ColumnLayout {
            objectName: "searchResults"
            visible: root.model.searching
            Layout.fillWidth: true
            spacing: 0
            TransformSectionHeader {
                Layout.fillWidth: true
                title: "Matches"
                trailing: root.model.matchesTrailing
            }
            Text {
                objectName: "noMatch"
                visible: root.model.noMatchText !== ""
                Layout.fillWidth: true
                Layout.leftMargin: 12
                Layout.rightMargin: 12
                Layout.topMargin: 8
                Layout.bottomMargin: 8
                text: root.model.noMatchText
                font: QB.systemFont(12)
                color: QB.text3
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
            }
            ListView {
                id: matchList
                objectName: "matchList"
                Layout.fillWidth: true
                Layout.preferredHeight: Math.min(contentHeight, 220)
                visible: count > 0
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                model: root.model.matches
                currentIndex: -1
                ScrollBar.vertical: ScrollBar {
                    Accessible.name: "Transforms"
                    policy: matchList.contentHeight > matchList.height ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
                }
                delegate: TransformSearchRow {
                    picker: root.model
                    width: matchList.width
                }
            }
            QBHairline {
                visible: root.model.preview.shown
                Layout.fillWidth: true
                Layout.leftMargin: 12
                Layout.rightMargin: 12
                Layout.topMargin: 4
                Layout.bottomMargin: 4
            }
            TransformPreviewBox {
                objectName: "searchPreview"
                visible: root.model.preview.shown
                box: root.model.preview
                Layout.fillWidth: true
                Layout.leftMargin: 12
                Layout.rightMargin: 12
                Layout.bottomMargin: 8
            }
        }

        // Browsing: suggestions, recent transforms and the groups.
        ColumnLayout {
            objectName: "browse"
            visible: !root.model.searching
            Layout.fillWidth: true
            spacing: 0

            TransformSectionHeader {
                Layout.fillWidth: true
                title: "Suggested for this clip"
                symbol: "sparkles"
                trailing: root.model.contextLabel
            }
            Flow {
                objectName: "suggestions"
                Layout.fillWidth: true
                Layout.leftMargin: 12
                Layout.rightMargin: 12
                Layout.topMargin: 4
                Layout.bottomMargin: 4
                spacing: 6
                Repeater {
                    model: root.model.suggestions
                    delegate: TransformSuggestionChip {
                        picker: root.model
                    }
                }
            }
            Divider {}

            TransformSectionHeader {
                visible: root.model.recents.count > 0
                Layout.fillWidth: true
                title: "Recent"
            }
            TransformRowStack {
                id: recentRows
                rowHeight: 28
                model: root.model.recents
                delegate: TransformRecentRow {
                    picker: root.model
                    width: recentRows.width
                    height: recentRows.rowHeight
                    y: index * recentRows.rowHeight
                }
            }
            Divider {
                visible: root.model.recents.count > 0
            }

            TransformSectionHeader {
                Layout.fillWidth: true
                title: "All transforms"
                trailing: String(root.model.transformCount)
            }
            TransformRowStack {
                id: groupRows
                rowHeight: 28
                model: root.model.groups
                delegate: TransformGroupRow {
                    picker: root.model
                    width: groupRows.width
                    height: groupRows.rowHeight
                    y: index * groupRows.rowHeight
                }
            }
            Item {
                implicitHeight: 4
            }
        }

        QBHairline {}
        TransformKeyFooter {
            Layout.fillWidth: true
            keys: root.model.footerKeys
            labels: root.model.footerLabels
        }
    }

    QBHairline {
        x: 316
        vertical: true
        visible: root.submenuShown
    }

    // The open group's submenu.
    TransformSubmenu {
        id: submenu
        x: 317
        width: 330
        height: root.height
        visible: root.submenuShown
        picker: root.model
    }

    component Divider: QBHairline {
        Layout.fillWidth: true
        Layout.leftMargin: 12
        Layout.rightMargin: 12
        Layout.topMargin: 4
        Layout.bottomMargin: 4
    }
}
