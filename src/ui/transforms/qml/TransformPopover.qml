pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic
import QtQuick.Templates as T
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

    readonly property bool submenuShown: root.model.submenuKind !== ""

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
        Rectangle {
            objectName: "searchRow"
            Layout.fillWidth: true
            Layout.margins: 8
            implicitHeight: 30
            radius: QB.playful ? 14 : 8
            color: QB.field
            border.color: field.activeFocus ? QB.accent : QB.line2
            border.width: field.activeFocus || QB.playful ? 1.5 : 1

            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 10
                anchors.rightMargin: 10
                spacing: 8
                QBSymbol {
                    symbol: "magnifyingglass"
                    size: 12
                    color: QB.text2
                }
                TextField {
                    id: field
                    objectName: "transformSearchField"
                    Layout.fillWidth: true
                    padding: 0
                    background: null
                    placeholderText: "Search transforms…"
                    placeholderTextColor: QB.text3
                    color: QB.text
                    selectionColor: QB.accentSoft
                    selectedTextColor: QB.text
                    font: QB.systemFont(13)
                    text: root.model.query
                    onTextEdited: root.model.query = text
                }
                T.AbstractButton {
                    objectName: "clearSearch"
                    Accessible.name: "Clear search"
                    visible: root.model.query !== ""
                    focusPolicy: Qt.NoFocus
                    implicitWidth: 14
                    implicitHeight: 14
                    contentItem: QBSymbol {
                        symbol: "xmark.circle.fill"
                        size: 12
                        color: QB.text3
                    }
                    onClicked: root.model.clearQuery()
                }
            }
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
                delegate: SearchRow {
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
                    delegate: SuggestionChip {}
                }
            }
            Divider {}

            TransformSectionHeader {
                visible: root.model.recents.count > 0
                Layout.fillWidth: true
                title: "Recent"
            }
            RowStack {
                id: recentRows
                rowHeight: 28
                model: root.model.recents
                delegate: RecentRow {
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
            RowStack {
                id: groupRows
                rowHeight: 28
                model: root.model.groups
                delegate: GroupRow {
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
    Item {
        id: submenu
        objectName: "submenu"
        x: 317
        width: 330
        height: root.height
        visible: root.submenuShown
        implicitHeight: root.model.submenuKind === "codec" ? codecMenu.implicitHeight : listMenu.implicitHeight

        ColumnLayout {
            id: listMenu
            objectName: "listSubmenu"
            anchors.fill: parent
            visible: root.model.submenuKind === "list"
            spacing: 0
            TransformSectionHeader {
                Layout.fillWidth: true
                Layout.topMargin: 6
                title: root.model.submenuTitle
                trailing: root.model.submenuTrailing
            }
            RowStack {
                id: submenuRows
                rowHeight: 28
                model: root.model.submenuRows
                delegate: SubmenuRow {
                    width: submenuRows.width
                    height: submenuRows.rowHeight
                    y: index * submenuRows.rowHeight
                }
            }
            QBHairline {
                visible: listPreview.visible
                Layout.fillWidth: true
                Layout.leftMargin: 12
                Layout.rightMargin: 12
                Layout.topMargin: 4
                Layout.bottomMargin: 4
            }
            TransformPreviewBox {
                id: listPreview
                objectName: "submenuPreview"
                visible: root.model.submenuKind === "list" && root.model.preview.shown
                box: root.model.preview
                Layout.fillWidth: true
                Layout.leftMargin: 12
                Layout.rightMargin: 12
                Layout.bottomMargin: 8
            }
            Item {
                Layout.fillHeight: true
            }
            QBHairline {}
            TransformKeyFooter {
                Layout.fillWidth: true
                keys: ["←", "Enter"]
                labels: ["Back", "Apply"]
            }
        }

        ColumnLayout {
            id: codecMenu
            objectName: "codecSubmenu"
            anchors.fill: parent
            visible: root.model.submenuKind === "codec"
            spacing: 0
            TransformSectionHeader {
                Layout.fillWidth: true
                Layout.topMargin: 6
                title: root.model.submenuTitle
                trailing: root.model.submenuTrailing
            }
            RowStack {
                id: codecRows
                rowHeight: 34
                model: root.model.codecs
                delegate: CodecRow {
                    width: codecRows.width
                    height: codecRows.rowHeight
                    y: index * codecRows.rowHeight
                }
            }
            QBHairline {
                Layout.fillWidth: true
                Layout.leftMargin: 12
                Layout.rightMargin: 12
                Layout.topMargin: 4
                Layout.bottomMargin: 4
            }
            TransformPreviewBox {
                objectName: "codecPreview"
                visible: root.model.submenuKind === "codec"
                box: root.model.preview
                Layout.fillWidth: true
                Layout.leftMargin: 12
                Layout.rightMargin: 12
            }
            RowLayout {
                objectName: "decodeNote"
                visible: root.model.decodeNote !== ""
                Layout.fillWidth: true
                Layout.leftMargin: 12
                Layout.rightMargin: 12
                Layout.topMargin: 6
                spacing: 5
                QBSymbol {
                    symbol: "info.circle"
                    size: 11
                    color: QB.text3
                }
                Text {
                    Layout.fillWidth: true
                    text: root.model.decodeNote
                    font: QB.systemFont(11)
                    color: QB.text3
                    elide: Text.ElideRight
                    textFormat: Text.PlainText
                }
            }
            Item {
                Layout.fillHeight: true
                Layout.minimumHeight: 8
            }
            QBHairline {}
            TransformKeyFooter {
                Layout.fillWidth: true
                keys: ["←", "Tab", "Enter"]
                labels: ["Back", "Switch direction", "Apply"]
            }
        }
    }

    // Rows of one height made by a Repeater, placed by their index: not
    // directly in a layout (a layout pass must not hold a row the Repeater has
    // deleted), and in place as soon as they are made.
    component RowStack: Item {
        id: stack
        required property TransformRowModel model
        required property int rowHeight
        property alias delegate: rows.delegate

        // From the model: the height is known before the rows are made.
        Layout.fillWidth: true
        implicitHeight: stack.model.count * stack.rowHeight

        Repeater {
            id: rows
            model: stack.model
        }
    }

    component Divider: QBHairline {
        Layout.fillWidth: true
        Layout.leftMargin: 12
        Layout.rightMargin: 12
        Layout.topMargin: 4
        Layout.bottomMargin: 4
    }

    component SuggestionChip: T.AbstractButton {
        id: chip
        required property string key
        required property string title
        required property string symbol
        required property bool lead
        required property bool newBadge

        objectName: "chip_" + key
        focusPolicy: Qt.NoFocus
        implicitHeight: 26
        implicitWidth: contentItem.implicitWidth + 16
        onClicked: root.model.choose(chip.key)

        background: Rectangle {
            radius: QB.playful ? 10 : 6
            color: chip.lead ? QB.accentSoft : QB.raised
            border.color: chip.lead ? QB.accentLine : QB.line2
            border.width: QB.playful ? 1.5 : 1
        }
        contentItem: Item {
            // The row's size (an id here would make the deferred item immediate).
            implicitWidth: children[0].implicitWidth
            implicitHeight: children[0].implicitHeight
            Row {
                anchors.centerIn: parent
                spacing: 5
                QBSymbol {
                    anchors.verticalCenter: parent.verticalCenter
                    symbol: chip.symbol
                    size: 10
                    color: chip.lead ? QB.accentText : QB.text
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: chip.title
                    font: QB.look.uiFont(12, Font.Medium)
                    color: chip.lead ? QB.accentText : QB.text
                    textFormat: Text.PlainText
                }
                TransformNewBadge {
                    anchors.verticalCenter: parent.verticalCenter
                    visible: chip.newBadge
                }
            }
        }
    }

    component RecentRow: TransformMenuRow {
        id: recent
        required property int index
        required property string key
        required property string title
        required property string detail
        required property string symbol
        required property bool rowEnabled
        required property bool highlighted

        objectName: "recent_" + key
        lit: recent.highlighted
        dimmed: !rowEnabled
        onClicked: if (recent.rowEnabled) root.model.choose(recent.key)
        onEntered: root.model.hoverRecent(recent.index)

        contentItem: RowLayout {
            spacing: 8
            QBSymbol {
                symbol: recent.symbol
                size: 11
                color: recent.highlighted ? QB.onAccent : QB.text3
            }
            Text {
                text: recent.title
                font: QB.systemFont(13)
                color: recent.highlighted ? QB.onAccent : QB.text
                textFormat: Text.PlainText
                elide: Text.ElideRight
                Layout.fillWidth: true
            }
            Text {
                text: recent.detail
                font: QB.systemFont(11)
                color: recent.highlighted ? QB.onAccentDim : QB.text3
                textFormat: Text.PlainText
            }
        }
    }

    component GroupRow: TransformMenuRow {
        id: group
        required property int index
        required property string key
        required property string title
        required property string detail
        required property string symbol
        required property bool highlighted
        required property bool newBadge

        objectName: "group_" + index
        lit: group.highlighted
        onClicked: root.model.clickGroup(group.index)
        onEntered: root.model.hoverGroup(group.index)

        contentItem: RowLayout {
            spacing: 8
            Item {
                implicitWidth: 16
                implicitHeight: 12
                QBSymbol {
                    anchors.centerIn: parent
                    symbol: group.symbol
                    size: 12
                    color: group.highlighted ? QB.onAccent : QB.text2
                }
            }
            Text {
                text: group.title
                font: QB.look.uiFont(13, group.highlighted ? Font.DemiBold : Font.Normal)
                color: group.highlighted ? QB.onAccent : QB.text
                textFormat: Text.PlainText
                Layout.fillWidth: true
            }
            TransformNewBadge {
                visible: group.newBadge
            }
            Text {
                text: group.detail
                font: QB.systemFont(12)
                color: group.highlighted ? QB.onAccentDim : QB.text3
                textFormat: Text.PlainText
            }
            QBSymbol {
                symbol: "chevron.right"
                size: 9
                color: group.highlighted ? QB.onAccent : QB.text3
            }
        }
    }

    component SearchRow: TransformMenuRow {
        id: match
        required property int index
        required property string key
        required property string detail
        required property string symbol
        required property bool rowEnabled
        required property bool highlighted
        required property string titleBefore
        required property string titleMatch
        required property string titleAfter

        objectName: "match_" + key
        lit: match.highlighted
        dimmed: !rowEnabled
        onClicked: if (match.rowEnabled) root.model.choose(match.key)
        onEntered: root.model.hoverSearchRow(match.index)

        contentItem: RowLayout {
            spacing: 6
            QBSymbol {
                symbol: match.symbol
                size: 11
                color: match.highlighted ? QB.onAccent : QB.text3
            }
            // The group's title gives way to the transform's.
            Text {
                text: match.detail
                font: QB.systemFont(13)
                color: match.highlighted ? QB.onAccentDim : QB.text2
                textFormat: Text.PlainText
                elide: Text.ElideRight
                Layout.fillWidth: true
                Layout.minimumWidth: 24
                Layout.maximumWidth: implicitWidth
            }
            QBSymbol {
                symbol: "chevron.right"
                size: 8
                color: match.highlighted ? QB.onAccentDim : QB.text3
            }
            Row {
                Layout.minimumWidth: implicitWidth
                Text {
                    text: match.titleBefore
                    font: QB.systemFont(13, Font.DemiBold)
                    color: match.highlighted ? QB.onAccent : QB.text
                    textFormat: Text.PlainText
                }
                Text {
                    objectName: "matchedText"
                    text: match.titleMatch
                    font.family: QB.systemFont(13).family
                    font.pointSize: QB.systemFont(13).pointSize
                    font.weight: Font.DemiBold
                    font.underline: match.highlighted
                    color: match.highlighted ? QB.onAccent : QB.accentText
                    textFormat: Text.PlainText
                    Rectangle {
                        z: -1
                        anchors.fill: parent
                        anchors.margins: -1
                        radius: 3
                        visible: !match.highlighted && match.titleMatch !== ""
                        color: QB.accentSoft
                    }
                }
                Text {
                    text: match.titleAfter
                    font: QB.systemFont(13, Font.DemiBold)
                    color: match.highlighted ? QB.onAccent : QB.text
                    textFormat: Text.PlainText
                }
            }
            Item {
                Layout.fillWidth: true
            }
            QBSymbol {
                visible: match.highlighted
                symbol: "return"
                size: 10
                color: QB.onAccent
            }
        }
    }

    component SubmenuRow: TransformMenuRow {
        id: member
        required property int index
        required property string key
        required property string title
        required property string detail
        required property bool rowEnabled
        required property bool highlighted
        required property bool newBadge
        required property string mark
        required property bool markCurrent
        required property string help

        objectName: "member_" + key
        lit: member.highlighted
        dimmed: !rowEnabled
        onClicked: if (member.rowEnabled) root.model.choose(member.key)
        onEntered: root.model.hoverSubmenuRow(member.index)
        QBToolTip {
            shown: member.hovered && member.help !== ""
            text: member.help
        }

        contentItem: RowLayout {
            spacing: 8
            Text {
                text: member.title
                font: QB.systemFont(13, member.highlighted ? Font.DemiBold : Font.Normal)
                color: member.highlighted ? QB.onAccent : QB.text
                textFormat: Text.PlainText
                maximumLineCount: 1
                Layout.preferredWidth: root.model.changeCaseList ? 110 : implicitWidth
            }
            QBSymbol {
                visible: root.model.changeCaseList
                symbol: "arrow.right"
                size: 8
                color: member.highlighted ? QB.onAccentDim : QB.text3
            }
            Text {
                objectName: "rowPreview"
                visible: root.model.changeCaseList
                text: member.detail
                font: QB.monoFont(11)
                color: member.highlighted ? QB.onAccent : QB.text3
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                Layout.fillWidth: true
            }
            Item {
                visible: !root.model.changeCaseList
                Layout.fillWidth: true
            }
            Row {
                visible: member.mark !== ""
                spacing: 3
                QBSymbol {
                    anchors.verticalCenter: parent.verticalCenter
                    visible: member.markCurrent
                    symbol: "checkmark"
                    size: 10
                    color: member.highlighted ? QB.onAccentDim : QB.text3
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: member.mark
                    font: QB.systemFont(member.markCurrent ? 10 : 11)
                    color: member.highlighted ? QB.onAccentDim : QB.text3
                    textFormat: Text.PlainText
                }
            }
            TransformNewBadge {
                visible: member.newBadge
            }
        }
    }

    component CodecRow: Item {
        id: codec
        required property int index
        required property string key
        required property string title
        required property string symbol
        required property bool highlighted
        required property bool encodeEnabled
        required property bool decodeEnabled
        required property bool encodeSelected
        required property bool decodeSelected
        required property string encodeHelp
        required property string decodeHelp

        objectName: "codec_" + key
        implicitHeight: 34
        implicitWidth: 330

        Rectangle {
            anchors.fill: parent
            anchors.leftMargin: 4
            anchors.rightMargin: 4
            radius: QB.playful ? 10 : 6
            color: codec.highlighted ? QB.well : "transparent"
        }
        HoverHandler {
            onHoveredChanged: if (hovered) root.model.hoverSubmenuRow(codec.index)
        }
        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 12
            anchors.rightMargin: 12
            spacing: 8
            Item {
                implicitWidth: 16
                implicitHeight: 12
                QBSymbol {
                    anchors.centerIn: parent
                    symbol: codec.symbol
                    size: 12
                    color: QB.text2
                }
            }
            Text {
                text: codec.title
                font: QB.systemFont(13, codec.highlighted ? Font.DemiBold : Font.Normal)
                color: QB.text
                textFormat: Text.PlainText
                Layout.fillWidth: true
            }
            Rectangle {
                implicitWidth: directions.implicitWidth + 4
                implicitHeight: directions.implicitHeight + 4
                radius: QB.playful ? 10 : 6
                color: QB.field
                Row {
                    id: directions
                    x: 2
                    y: 2
                    spacing: 2
                    DirectionButton {
                        codecIndex: codec.index
                        decode: false
                        applicable: codec.encodeEnabled
                        selected: codec.encodeSelected
                        help: codec.encodeHelp
                    }
                    DirectionButton {
                        codecIndex: codec.index
                        decode: true
                        applicable: codec.decodeEnabled
                        selected: codec.decodeSelected
                        help: codec.decodeHelp
                    }
                }
            }
        }
    }

    component DirectionButton: T.AbstractButton {
        id: direction
        property int codecIndex
        property bool decode
        property bool applicable
        property bool selected
        property string help
        readonly property bool filled: selected && applicable

        objectName: (decode ? "decode_" : "encode_") + codecIndex
        enabled: applicable
        opacity: applicable ? 1.0 : 0.4
        focusPolicy: Qt.NoFocus
        hoverEnabled: true
        implicitHeight: 22
        implicitWidth: contentItem.implicitWidth + 20
        onClicked: root.model.clickDirection(direction.codecIndex, direction.decode)
        QBToolTip {
            shown: direction.hovered
            text: direction.help
        }

        background: Rectangle {
            radius: QB.playful ? 9 : 5
            color: direction.filled ? QB.accent : "transparent"
        }
        contentItem: Item {
            implicitWidth: children[0].implicitWidth
            implicitHeight: children[0].implicitHeight
            Text {
                anchors.centerIn: parent
                text: direction.decode ? "Decode" : "Encode"
                font: QB.look.uiFont(12, Font.Medium)
                color: direction.filled ? QB.onAccent : QB.text
                textFormat: Text.PlainText
            }
        }
    }
}
