pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Quillbox.Design
import Quillbox.History

// Quick Look of the selected clip over the whole window: a card with a
// header, the secret banner when a masked secret is shown in clear, the clip
// (image, file, colour, or its text with line numbers and colouring) and a
// footer naming the window's keys. Space or Escape close it (the window's
// keys), as do the close button and a click beside the card: they ask the
// window to close it (`closeRequested`).
Item {
    id: root

    required property QuickLookViewModel look

    signal closeRequested()

    function close() {
        root.closeRequested()
    }

    // Backdrop: a click on it closes.
    Rectangle {
        anchors.fill: parent
        radius: QB.playful ? 20 : 12
        color: Qt.rgba(29 / 255, 28 / 255, 26 / 255, 0.45)
        MouseArea {
            anchors.fill: parent
            onClicked: root.close()
        }
    }

    Rectangle {
        id: card
        objectName: "quickLookCard"
        anchors.centerIn: parent
        width: 700
        height: 500
        radius: QB.playful ? 20 : 12
        color: QB.raised
        clip: true

        // Clicks on the card stay on it.
        MouseArea {
            anchors.fill: parent
        }

        ColumnLayout {
            anchors.fill: parent
            spacing: 0

            // Header: its fill rounds with the card's top corners.
            Item {
                Layout.fillWidth: true
                implicitHeight: header.implicitHeight + 24
                clip: true

                Rectangle {
                    width: parent.width
                    height: parent.height + card.radius
                    radius: card.radius
                    color: QB.win
                }

                RowLayout {
                    id: header
                    anchors.fill: parent
                    anchors.leftMargin: 16
                    anchors.rightMargin: 12
                    anchors.topMargin: 12
                    anchors.bottomMargin: 12
                    spacing: 10

                    QBTypeTile {
                        kind: root.look.kind
                        size: 26
                        iconSize: 13
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 1
                        Text {
                            objectName: "quickLookTitle"
                            Layout.fillWidth: true
                            text: root.look.headerTitle
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            font: QB.playful ? QB.fredoka(14, Font.DemiBold) : QB.systemFont(14, Font.DemiBold)
                            color: QB.text
                        }
                        Text {
                            objectName: "quickLookSubtitle"
                            Layout.fillWidth: true
                            text: root.look.headerSubtitle
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            font: QB.systemFont(11)
                            color: QB.text2
                        }
                    }
                    Text {
                        objectName: "quickLookMeta"
                        Layout.leftMargin: 12
                        text: root.look.metaText
                        textFormat: Text.PlainText
                        font: QB.systemFont(11)
                        color: QB.text3
                    }
                    QBIconButton {
                        objectName: "quickLookClose"
                        symbol: "xmark"
                        size: 28
                        iconSize: 13
                        help: "Close"
                        onClicked: root.close()
                    }
                }
                QBHairline {
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                }
            }

            // Secret banner.
            Rectangle {
                objectName: "secretBanner"
                Layout.fillWidth: true
                visible: root.look.showsSecret
                implicitHeight: banner.implicitHeight + 20
                color: QB.dark ? "#2E281C" : "#FFF1C7"

                RowLayout {
                    id: banner
                    anchors.fill: parent
                    anchors.leftMargin: 16
                    anchors.rightMargin: 16
                    anchors.topMargin: 10
                    anchors.bottomMargin: 10
                    spacing: 10

                    Rectangle {
                        Layout.preferredWidth: 28
                        Layout.preferredHeight: 28
                        radius: 14
                        color: QB.dark ? "#2E281C" : "#FFF1C7"
                        QBSymbol {
                            anchors.centerIn: parent
                            symbol: "eye.fill"
                            size: 14
                            color: QB.yellow
                        }
                    }
                    Text {
                        Layout.fillWidth: true
                        text: "Secret visible here only — press Space to hide again"
                        wrapMode: Text.WordWrap
                        font: QB.systemFont(12, Font.DemiBold)
                        color: QB.text
                    }
                }
                Rectangle {
                    anchors.left: parent.left
                    anchors.top: parent.top
                    anchors.bottom: parent.bottom
                    width: 4
                    color: QB.yellow
                }
                QBHairline {
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                }
            }

            // The clip.
            Item {
                objectName: "quickLookContent"
                Layout.fillWidth: true
                Layout.fillHeight: true

                // Image.
                Item {
                    anchors.fill: parent
                    visible: root.look.contentView === HistoryStates.ImageContent
                    QuickLookImage {
                        objectName: "quickLookImage"
                        anchors.fill: parent
                        anchors.margins: 20
                        look: root.look
                    }
                    Text {
                        anchors.centerIn: parent
                        visible: !root.look.imageLoaded
                        text: "Unable to load image"
                        font: QB.systemFont(13)
                        color: QB.text3
                    }
                }

                // File.
                ColumnLayout {
                    anchors.fill: parent
                    anchors.margins: 20
                    visible: root.look.contentView === HistoryStates.FileContent
                    spacing: 12
                    Item {
                        Layout.fillHeight: true
                    }
                    QBTypeTile {
                        Layout.alignment: Qt.AlignHCenter
                        kind: "file"
                        size: 72
                        iconSize: 32
                    }
                    Text {
                        Layout.fillWidth: true
                        visible: root.look.fileName !== ""
                        horizontalAlignment: Text.AlignHCenter
                        text: root.look.fileName
                        textFormat: Text.PlainText
                        elide: Text.ElideMiddle
                        font: QB.systemFont(15, Font.DemiBold)
                        color: QB.text
                    }
                    TextEdit {
                        Layout.fillWidth: true
                        visible: root.look.filePath !== ""
                        horizontalAlignment: Text.AlignHCenter
                        text: root.look.filePath
                        textFormat: TextEdit.PlainText
                        wrapMode: TextEdit.WrapAnywhere
                        readOnly: true
                        selectByMouse: true
                        font: QB.monoFont(12)
                        color: QB.text2
                        selectionColor: QB.accentSoft
                        selectedTextColor: QB.text
                    }
                    Text {
                        Layout.fillWidth: true
                        horizontalAlignment: Text.AlignHCenter
                        text: root.look.formattedSize
                        font: QB.systemFont(12)
                        color: QB.text3
                    }
                    Item {
                        Layout.fillHeight: true
                    }
                }

                // Colour.
                ColumnLayout {
                    anchors.fill: parent
                    anchors.margins: 20
                    visible: root.look.contentView === HistoryStates.ColorContent
                    spacing: 14
                    Item {
                        Layout.fillHeight: true
                    }
                    Rectangle {
                        objectName: "quickLookSwatch"
                        Layout.alignment: Qt.AlignHCenter
                        visible: root.look.colorText !== ""
                        Layout.preferredWidth: 200
                        Layout.preferredHeight: 200
                        radius: QB.playful ? 20 : 12
                        color: root.look.swatch
                        border.width: 1
                        border.color: QB.line
                    }
                    TextEdit {
                        Layout.alignment: Qt.AlignHCenter
                        visible: root.look.colorText !== ""
                        text: root.look.colorText
                        textFormat: TextEdit.PlainText
                        readOnly: true
                        selectByMouse: true
                        font: QB.monoFont(15, Font.Medium)
                        color: QB.text
                        selectionColor: QB.accentSoft
                        selectedTextColor: QB.text
                    }
                    Item {
                        Layout.fillHeight: true
                    }
                }

                // A secret shown in clear.
                Flickable {
                    objectName: "revealed"
                    anchors.fill: parent
                    visible: root.look.contentView === HistoryStates.RevealedContent
                    clip: true
                    contentWidth: width
                    contentHeight: revealed.implicitHeight + 40
                    boundsBehavior: Flickable.StopAtBounds
                    ScrollBar.vertical: ScrollBar { Accessible.name: "Scroll vertically" }

                    ColumnLayout {
                        id: revealed
                        x: 20
                        y: 20
                        width: parent.width - 40
                        spacing: 14
                        Row {
                            spacing: 6
                            QBSymbol {
                                anchors.verticalCenter: parent.verticalCenter
                                symbol: "key.horizontal.fill"
                                size: 12
                                color: QB.red
                            }
                            Text {
                                text: "Revealed for Quick Look"
                                font: QB.systemFont(12, Font.DemiBold)
                                color: QB.red
                            }
                        }
                        Rectangle {
                            Layout.fillWidth: true
                            implicitHeight: secret.implicitHeight + 32
                            radius: QB.playful ? 16 : 10
                            color: QB.win
                            border.color: QB.line2
                            border.width: QB.playful ? 2 : 1
                            TextEdit {
                                id: secret
                                objectName: "revealedText"
                                x: 16
                                y: 16
                                width: parent.width - 32
                                text: root.look.contentView === HistoryStates.RevealedContent ? root.look.text : ""
                                textFormat: TextEdit.PlainText
                                wrapMode: TextEdit.WrapAnywhere
                                readOnly: true
                                selectByMouse: true
                                font: QB.monoFont(17, Font.DemiBold)
                                color: QB.text
                                selectionColor: QB.accentSoft
                                selectedTextColor: QB.text
                            }
                        }
                    }
                }

                // Text: numbered lines, coloured when the clip is code.
                ListView {
                    id: lines
                    objectName: "quickLookLines"
                    anchors.fill: parent
                    visible: root.look.contentView === HistoryStates.TextContent
                    clip: true
                    model: visible ? root.look.lines : null
                    topMargin: 16
                    bottomMargin: 16
                    boundsBehavior: Flickable.StopAtBounds
                    flickableDirection: Flickable.HorizontalAndVerticalFlick
                    // Widest line built so far: lines are made only as they come into view.
                    property real widest: 0
                    contentWidth: Math.max(width, widest + 40)
                    onModelChanged: widest = 0
                    ScrollBar.vertical: ScrollBar { Accessible.name: "Scroll vertically" }
                    ScrollBar.horizontal: ScrollBar { Accessible.name: "Scroll horizontally" }

                    delegate: Row {
                        id: lineRow
                        required property int number
                        required property string line
                        required property string styled
                        required property int selectionStart
                        required property int selectionEnd
                        readonly property alias lineEdit: lineText  // for tests
                        x: 20
                        spacing: 16
                        height: Math.max(21, lineText.implicitHeight)
                        onImplicitWidthChanged: lines.widest = Math.max(lines.widest, implicitWidth)

                        Text {
                            width: root.look.gutterWidth
                            anchors.baseline: lineText.baseline
                            horizontalAlignment: Text.AlignRight
                            text: lineRow.number
                            font: QB.monoFont(12)
                            color: QB.text3
                        }
                        // Shows its part of the selection, which the mouse
                        // area below makes across lines.
                        TextEdit {
                            id: lineText
                            text: lineRow.styled !== "" ? lineRow.styled : lineRow.line
                            textFormat: lineRow.styled !== "" ? TextEdit.RichText : TextEdit.PlainText
                            readOnly: true
                            activeFocusOnPress: false
                            persistentSelection: true
                            font: QB.monoFont(12)
                            color: QB.text
                            selectionColor: QB.accentSoft
                            selectedTextColor: QB.text
                        }
                        // Selecting lays the line out again, which may report
                        // changes: select only what differs.
                        function showSelection() {
                            if (lineText.selectionStart !== selectionStart || lineText.selectionEnd !== selectionEnd)
                                lineText.select(selectionStart, selectionEnd)
                        }
                        onSelectionStartChanged: showSelection()
                        onSelectionEndChanged: showSelection()
                        Component.onCompleted: showSelection()
                    }

                    // The line and column under a point of the list.
                    function positionAt(px: real, py: real): var {
                        const y = Math.max(contentY + 1, Math.min(py + contentY, contentY + height - 1))
                        let row = indexAt(20, y)
                        if (row < 0)
                            row = py + contentY < originY + topMargin ? 0 : count - 1
                        const item = itemAtIndex(row) as Item
                        if (!item)
                            return {line: row, column: 0}
                        // The row's second child: its line (after the number).
                        const edit = item.children[1] as TextEdit
                        const p = lines.contentItem.mapToItem(edit, px + contentX, py + contentY)
                        // Above or below the list: to the start or end of the line.
                        if (py + contentY < item.y)
                            return {line: row, column: 0}
                        if (py + contentY > item.y + item.height)
                            return {line: row, column: edit.length}
                        return {line: row, column: edit.positionAt(p.x, Math.max(0, Math.min(p.y, edit.height - 1)))}
                    }
                }

                // Selecting across lines with the mouse; the list scrolls
                // while the pointer is held beyond its edge.
                MouseArea {
                    id: lineSelector
                    objectName: "quickLookSelector"
                    anchors.fill: lines
                    anchors.rightMargin: 12
                    anchors.bottomMargin: 12
                    visible: lines.visible
                    acceptedButtons: Qt.LeftButton
                    preventStealing: true
                    cursorShape: Qt.IBeamCursor
                    property var anchorAt: null
                    function extend() {
                        const at = lines.positionAt(mouseX, mouseY)
                        root.look.lines.select(anchorAt.line, anchorAt.column, at.line, at.column)
                    }
                    onPressed: mouse => {
                        anchorAt = lines.positionAt(mouse.x, mouse.y)
                        root.look.lines.clearSelection()
                    }
                    onPositionChanged: if (pressed && anchorAt) extend()
                    onReleased: anchorAt = null
                    Timer {
                        interval: 30
                        repeat: true
                        running: lineSelector.pressed && (lineSelector.mouseY < 0 || lineSelector.mouseY > lineSelector.height)
                        onTriggered: {
                            const step = lineSelector.mouseY < 0 ? lineSelector.mouseY : lineSelector.mouseY - lineSelector.height
                            lines.contentY = Math.max(lines.originY - lines.topMargin,
                                                      Math.min(lines.contentY + step,
                                                               lines.contentHeight + lines.originY + lines.bottomMargin - lines.height))
                            lineSelector.extend()
                        }
                    }
                }
            }

            // Footer: its fill rounds with the card's bottom corners.
            Item {
                Layout.fillWidth: true
                Layout.preferredHeight: 40
                clip: true

                Rectangle {
                    y: -card.radius
                    width: parent.width
                    height: parent.height + card.radius
                    radius: card.radius
                    color: QB.win
                }

                RowLayout {
                    anchors.fill: parent
                    anchors.leftMargin: 16
                    anchors.rightMargin: 16
                    spacing: 5

                    QBKeycap {
                        label: "↑"
                        size: 11
                        keyHeight: 18
                    }
                    QBKeycap {
                        label: "↓"
                        size: 11
                        keyHeight: 18
                    }
                    Text {
                        text: "Previous / next item"
                        font: QB.systemFont(11)
                        color: QB.text3
                    }
                    Item {
                        Layout.fillWidth: true
                    }
                    QBKeycap {
                        label: "Enter"
                        size: 11
                        keyHeight: 18
                    }
                    Text {
                        text: "Paste"
                        font: QB.systemFont(11)
                        color: QB.text3
                    }
                    Item {
                        Layout.preferredWidth: 8
                    }
                    QBKeycap {
                        label: "Space"
                        size: 11
                        keyHeight: 18
                    }
                    Text {
                        objectName: "quickLookCloseLabel"
                        text: root.look.closeLabel
                        font: QB.systemFont(11)
                        color: QB.text3
                    }
                }
                QBHairline {
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.top: parent.top
                }
            }
        }

        // The card's edge, over its content.
        Rectangle {
            anchors.fill: parent
            radius: card.radius
            color: "transparent"
            border.width: 1
            border.color: QB.line2
        }
    }
}
