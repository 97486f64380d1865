import QtQuick
import Quillbox.Design
import Quillbox.Detail
import Quillbox.Kit

// The clip's title in large type with what its kind adds: a link's address
// row, an image's size, a code clip's language badge and the Wrap toggle.
Column {
    id: root

    required property DetailViewModel model

    spacing: 6

    // The title as it fits in two lines: cut where the second line ends, with "…".
    readonly property string twoLineTitle: {
        const whole = root.model.header.title
        if (fullTitle.lineCount <= 2 || fullTitle.width <= 0)
            return whole
        const secondLine = fullTitle.topPadding + 1.5 * fontInfo.lineSpacing
        const end = fullTitle.positionAt(fullTitle.width - 2 * ellipsis.advanceWidth, secondLine)
        return whole.slice(0, end).replace(/\s+$/, "") + "…"
    }

    Item {
        width: root.width
        height: Math.max(titleText.height, trailing.height)

        TextEdit {
            id: titleText
            objectName: "title"
            width: parent.width - (trailing.width > 0 ? trailing.width + 10 : 0)
            height: Math.min(implicitHeight, 2 * fontInfo.lineSpacing + topPadding + bottomPadding)
            text: root.twoLineTitle
            font: QB.playful ? QB.fredoka(20, Font.DemiBold) : QB.systemFont(20, Font.DemiBold)
            color: QB.text
            selectedTextColor: QB.onAccent
            selectionColor: QB.accent
            wrapMode: TextEdit.Wrap
            readOnly: true
            selectByMouse: true
            textFormat: TextEdit.PlainText
            // A screen reader reads the whole title.
            Accessible.role: Accessible.Heading
            Accessible.name: root.model.header.title
            // At most two lines.
            clip: true
            FontMetrics {
                id: fontInfo
                font: titleText.font
            }
            TextMetrics {
                id: ellipsis
                font: titleText.font
                text: "…"
            }
        }
        // The whole title laid out unseen, to find where its second line ends.
        TextEdit {
            id: fullTitle
            visible: false
            width: titleText.width
            text: root.model.header.title
            font: titleText.font
            wrapMode: TextEdit.Wrap
            readOnly: true
            textFormat: TextEdit.PlainText
        }
        Row {
            id: trailing
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            spacing: 10

            Text {
                objectName: "imageFacts"
                anchors.verticalCenter: parent.verticalCenter
                visible: text !== ""
                text: root.model.header.imageFacts
                font: QB.systemFont(12)
                color: QB.text3
                textFormat: Text.PlainText
            }
            Rectangle {
                objectName: "languageBadge"
                anchors.verticalCenter: parent.verticalCenter
                visible: root.model.header.languageName !== ""
                implicitWidth: badgeRow.implicitWidth + 16
                implicitHeight: 26
                radius: QB.playful ? 10 : 6
                color: "transparent"
                border.color: QB.line2
                border.width: 1
                Row {
                    id: badgeRow
                    anchors.centerIn: parent
                    spacing: 6
                    Rectangle {
                        anchors.verticalCenter: parent.verticalCenter
                        width: 8
                        height: 8
                        radius: 4
                        color: root.model.header.languageColor.valid ? root.model.header.languageColor : QB.green
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: root.model.header.languageName
                        font: QB.systemFont(12, Font.Medium)
                        color: QB.text
                        textFormat: Text.PlainText
                    }
                }
            }
            Rectangle {
                id: wrapToggle
                objectName: "wrapToggle"
                anchors.verticalCenter: parent.verticalCenter
                visible: root.model.header.isCode
                implicitWidth: wrapRow.implicitWidth + 16
                implicitHeight: 26
                radius: QB.playful ? 10 : 6
                color: root.model.wrapCode ? QB.accentSoft : "transparent"
                border.color: root.model.wrapCode ? QB.accentLine : QB.line2
                border.width: 1
                activeFocusOnTab: true
                Accessible.role: Accessible.CheckBox
                Accessible.name: "Wrap"
                Accessible.checkable: true
                Accessible.checked: root.model.wrapCode
                Accessible.onToggleAction: root.model.wrapCode = !root.model.wrapCode
                Accessible.onPressAction: root.model.wrapCode = !root.model.wrapCode
                Keys.onSpacePressed: root.model.wrapCode = !root.model.wrapCode
                QBFocusRing {
                    shown: wrapToggle.activeFocus
                    cornerRadius: wrapToggle.radius
                }
                Row {
                    id: wrapRow
                    anchors.centerIn: parent
                    spacing: 6
                    QBSymbol {
                        anchors.verticalCenter: parent.verticalCenter
                        symbol: "text.alignleft"
                        size: 11
                        color: root.model.wrapCode ? QB.accentText : QB.text2
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: "Wrap"
                        font: QB.systemFont(12, Font.Medium)
                        color: root.model.wrapCode ? QB.accentText : QB.text2
                        textFormat: Text.PlainText
                    }
                }
                TapHandler {
                    onTapped: root.model.wrapCode = !root.model.wrapCode
                }
                PointingHandCursor {}
            }
        }
    }

    // A link's address, opened in the browser when it is a web or mail
    // address (by a click, Return or a screen reader's Press).
    Item {
        id: addressBox
        objectName: "linkAddress"
        visible: root.model.header.linkAddress !== ""
        width: root.width
        height: addressRow.implicitHeight
        activeFocusOnTab: root.model.header.linkAddressOpens
        Accessible.role: root.model.header.linkAddressOpens ? Accessible.Link : Accessible.StaticText
        Accessible.name: root.model.header.linkAddress
        Accessible.onPressAction: if (root.model.header.linkAddressOpens) root.model.openLinkAddress()
        Keys.onReturnPressed: root.model.openLinkAddress()
        Keys.onEnterPressed: root.model.openLinkAddress()

        Row {
            id: addressRow
            width: parent.width
            spacing: 5
            Text {
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, addressRow.width - 16)
                text: root.model.header.linkAddress
                font: QB.systemFont(12)
                color: QB.teal
                elide: Text.ElideRight
                maximumLineCount: 1
                textFormat: Text.PlainText
            }
            QBSymbol {
                anchors.verticalCenter: parent.verticalCenter
                visible: root.model.header.linkAddressOpens
                symbol: "arrow.up.right.square"
                size: 11
                color: QB.teal
            }
        }
        TapHandler {
            enabled: root.model.header.linkAddressOpens
            onTapped: root.model.openLinkAddress()
        }
        HoverHandler {
            enabled: root.model.header.linkAddressOpens
            cursorShape: Qt.PointingHandCursor
        }
        QBFocusRing {
            shown: addressBox.activeFocus
            width: addressRow.childrenRect.width + 2 * inset
            anchors.fill: undefined
            x: -inset
            y: -inset
            height: parent.height + 2 * inset
            cornerRadius: 4
        }
    }
}
