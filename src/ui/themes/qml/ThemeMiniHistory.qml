pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import Quillbox.Design
import Quillbox.Themes

// A static miniature of the history window drawn only in the colours of
// `colors` (one theme, one side): title bar with a search field and the
// window's close button, sidebar, list and the detail of the selected link.
Rectangle {
    id: root

    required property ThemeColors colors

    radius: 8
    color: root.colors.window
    clip: true

    component SideItem: Rectangle {
        id: item
        property string title
        property color dot
        property bool selected: false
        Layout.fillWidth: true
        implicitHeight: 10
        radius: 2
        color: selected ? root.colors.accentSoft : "transparent"
        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 3
            anchors.rightMargin: 3
            spacing: 3
            Rectangle {
                implicitWidth: 3
                implicitHeight: 3
                radius: 1.5
                color: item.dot
            }
            ThemeMiniText {
                Layout.fillWidth: true
                text: item.title
                size: 5.5
                weight: item.selected ? Font.DemiBold : Font.Normal
                color: item.selected ? root.colors.accentText : root.colors.text
            }
        }
    }

    component ListRow: Rectangle {
        id: row
        property color tint
        property color tintSoft
        property string symbol
        property string title
        property string subtitle
        property bool selected: false
        Layout.fillWidth: true
        implicitHeight: Math.max(12, texts.implicitHeight) + 6
        radius: 3
        color: selected ? root.colors.accentSoft : "transparent"
        border.color: root.colors.accent
        border.width: selected ? 0.75 : 0
        RowLayout {
            anchors.fill: parent
            anchors.margins: 3
            spacing: 4
            Rectangle {
                implicitWidth: 12
                implicitHeight: 12
                radius: 2.5
                color: row.tintSoft
                QBSymbol {
                    anchors.centerIn: parent
                    symbol: row.symbol
                    size: 5.5
                    color: row.tint
                }
            }
            ColumnLayout {
                id: texts
                Layout.fillWidth: true
                spacing: 0.5
                ThemeMiniText {
                    Layout.fillWidth: true
                    text: row.title
                    size: 6
                    weight: Font.DemiBold
                    color: root.colors.text
                }
                ThemeMiniText {
                    Layout.fillWidth: true
                    text: row.subtitle
                    size: 5.5
                    color: root.colors.text2
                }
            }
        }
    }

    component MetaRow: RowLayout {
        id: meta
        property string label
        property string value
        Layout.fillWidth: true
        ThemeMiniText {
            text: meta.label
            size: 5.5
            color: root.colors.text2
        }
        Item { Layout.fillWidth: true }
        ThemeMiniText {
            text: meta.value
            size: 5.5
            weight: Font.DemiBold
            color: root.colors.text
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        // Title bar.
        RowLayout {
            Layout.fillWidth: true
            Layout.preferredHeight: 20
            Layout.leftMargin: 7
            Layout.rightMargin: 7
            spacing: 4
            Item { Layout.fillWidth: true }
            Rectangle {
                Layout.preferredWidth: 120
                Layout.preferredHeight: 11
                radius: 3
                color: root.colors.field
                Row {
                    x: 6
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 3
                    QBSymbol {
                        anchors.verticalCenter: parent.verticalCenter
                        symbol: "magnifyingglass"
                        size: 5
                        color: root.colors.text3
                    }
                    ThemeMiniText {
                        anchors.verticalCenter: parent.verticalCenter
                        text: "Search text, OCR, apps"
                        size: 5.5
                        color: root.colors.text3
                    }
                }
            }
            Item { Layout.fillWidth: true }
            // The window's own close button, as the history window draws it.
            QBSymbol {
                objectName: "closeMark"
                symbol: "xmark"
                size: 5
                color: root.colors.text2
            }
        }
        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: 0.5
            color: root.colors.line
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: 0

            // Sidebar.
            Rectangle {
                Layout.preferredWidth: 66
                Layout.fillHeight: true
                color: root.colors.sidebar
                ColumnLayout {
                    anchors.fill: parent
                    anchors.margins: 5
                    spacing: 3
                    ThemeMiniText {
                        text: "Library"
                        size: 5
                        weight: Font.DemiBold
                        color: root.colors.text3
                    }
                    SideItem { title: "All history"; dot: root.colors.accent; selected: true }
                    SideItem { title: "Pinned"; dot: root.colors.text3 }
                    SideItem { title: "Snippets"; dot: root.colors.text3 }
                    ThemeMiniText {
                        Layout.topMargin: 2
                        text: "Types"
                        size: 5
                        weight: Font.DemiBold
                        color: root.colors.text3
                    }
                    SideItem { title: "Text"; dot: root.colors.typeText }
                    SideItem { title: "Links"; dot: root.colors.typeLink }
                    SideItem { title: "Code"; dot: root.colors.typeCode }
                    SideItem { title: "Images"; dot: root.colors.typeImage }
                    SideItem { title: "Colors"; dot: root.colors.typeColor }
                    SideItem { title: "Files"; dot: root.colors.typeFile }
                    Item { Layout.fillHeight: true }
                }
            }
            Rectangle {
                Layout.preferredWidth: 0.5
                Layout.fillHeight: true
                color: root.colors.line
            }

            // List.
            Rectangle {
                Layout.preferredWidth: 104
                Layout.fillHeight: true
                color: root.colors.content
                ColumnLayout {
                    anchors.fill: parent
                    anchors.margins: 5
                    spacing: 3
                    ThemeMiniText {
                        Layout.bottomMargin: 2
                        text: "All history"
                        size: 6.5
                        weight: Font.DemiBold
                        color: root.colors.text
                    }
                    ListRow {
                        tint: root.colors.typeLink
                        tintSoft: root.colors.typeLinkSoft
                        symbol: "link"
                        title: "Recognizing Text"
                        subtitle: "developer.example.org"
                        selected: true
                    }
                    ListRow {
                        tint: root.colors.typeCode
                        tintSoft: root.colors.typeCodeSoft
                        symbol: "chevron.left.forwardslash.chevron.right"
                        title: "func paste()"
                        subtitle: "Swift · 12 lines"
                    }
                    ListRow {
                        tint: root.colors.typeText
                        tintSoft: root.colors.typeTextSoft
                        symbol: "text.alignleft"
                        title: "Launch review"
                        subtitle: "Notes from Priya…"
                    }
                    ListRow {
                        tint: root.colors.typeImage
                        tintSoft: root.colors.typeImageSoft
                        symbol: "photo"
                        title: "Screenshot 09.41"
                        subtitle: "Screen grab"
                    }
                    ListRow {
                        tint: root.colors.typeFile
                        tintSoft: root.colors.typeFileSoft
                        symbol: "doc"
                        title: "Q3 Pricing"
                        subtitle: "~/Documents"
                    }
                    Item { Layout.fillHeight: true }
                }
            }
            Rectangle {
                Layout.preferredWidth: 0.5
                Layout.fillHeight: true
                color: root.colors.line
            }

            // Detail of the selected link.
            Rectangle {
                Layout.fillWidth: true
                Layout.fillHeight: true
                color: root.colors.raised
                ColumnLayout {
                    anchors.fill: parent
                    anchors.margins: 7
                    spacing: 4
                    Rectangle {
                        implicitWidth: badge.implicitWidth + 6
                        implicitHeight: 9
                        radius: 2
                        color: root.colors.typeLinkSoft
                        Row {
                            id: badge
                            x: 3
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: 2
                            QBSymbol {
                                anchors.verticalCenter: parent.verticalCenter
                                symbol: "link"
                                size: 4.5
                                color: root.colors.typeLink
                            }
                            ThemeMiniText {
                                anchors.verticalCenter: parent.verticalCenter
                                text: "Link"
                                size: 5
                                weight: Font.DemiBold
                                color: root.colors.typeLink
                            }
                        }
                    }
                    ThemeMiniText {
                        Layout.fillWidth: true
                        text: "Recognizing Text in"
                        size: 8
                        weight: Font.DemiBold
                        color: root.colors.text
                    }
                    ThemeMiniText {
                        Layout.fillWidth: true
                        text: "Images"
                        size: 8
                        weight: Font.DemiBold
                        color: root.colors.text
                    }
                    ThemeMiniText {
                        Layout.fillWidth: true
                        text: "developer.example.org/…/recognizing-text"
                        size: 5.5
                        color: root.colors.typeLink
                    }
                    Rectangle {
                        Layout.fillWidth: true
                        Layout.preferredHeight: 44
                        radius: 3
                        color: root.colors.field
                    }
                    MetaRow { label: "Source app"; value: "Firefox" }
                    Rectangle {
                        Layout.fillWidth: true
                        Layout.preferredHeight: 0.5
                        color: root.colors.line
                    }
                    MetaRow { label: "Copied"; value: "3 times" }
                    Item { Layout.fillHeight: true }
                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 3
                        Rectangle {
                            implicitWidth: paste.implicitWidth + 10
                            implicitHeight: 11
                            radius: 2.5
                            color: root.colors.accent
                            ThemeMiniText {
                                id: paste
                                anchors.centerIn: parent
                                text: "Paste Enter"
                                size: 5.5
                                weight: Font.DemiBold
                                color: root.colors.onAccent
                            }
                        }
                        Rectangle {
                            implicitWidth: copy.implicitWidth + 10
                            implicitHeight: 11
                            radius: 2.5
                            color: root.colors.raised
                            border.color: root.colors.lineStrong
                            border.width: 0.5
                            ThemeMiniText {
                                id: copy
                                anchors.centerIn: parent
                                text: "Copy"
                                size: 5.5
                                weight: Font.Medium
                                color: root.colors.text
                            }
                        }
                        Item { Layout.fillWidth: true }
                    }
                }
            }
        }
    }

    Rectangle {
        anchors.fill: parent
        radius: 8
        color: "transparent"
        border.color: root.colors.lineStrong
        border.width: 1
    }
}
