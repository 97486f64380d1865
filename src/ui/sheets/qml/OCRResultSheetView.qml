pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Quillbox.Design
import Quillbox.Kit
import Quillbox.Sheets

// The image-text sheet's content: header, the processing, error or result
// body, and the footer with Cancel, Copy and Save as new item (Ctrl+Enter).
// The model asks to be closed through `closeRequested`; the host closes the
// sheet.
QBSheet {
    id: root
    // The keys start in the text once it is there.
    initialFocus: editor

    required property OCRResultSheetModel model

    readonly property bool codeKind: model.contentType !== OCRResultSheetModel.OcrText
    readonly property color confidenceColor: model.confidenceLevel === OCRResultSheetModel.High ? QB.green
                                            : model.confidenceLevel === OCRResultSheetModel.Medium ? QB.accent : QB.red

    implicitWidth: 600
    implicitHeight: 550
    fillsHeight: true
    bodyTopMargin: 0
    bodyBottomMargin: 0
    bodyHorizontalMargin: 0
    bodySpacing: 0

    symbol: root.model.symbol
    title: root.model.title
    subtitle: root.model.subtitle
    closable: true
    acceptText: "Save as new item"
    acceptSymbol: "plus"
    acceptModifiers: Qt.ControlModifier
    canAccept: root.model.canSubmit
    onAccepted: root.model.saveAsNewItem()
    onCancelled: root.model.cancel()

    footerLeading: [
        QBKeycap {
            label: "esc"
            size: 11
            keyHeight: 18
        },
        Text {
            text: "to cancel"
            font: QB.systemFont(11)
            color: QB.text3
        },
        Item {
            Layout.fillWidth: true
        }
    ]
    footerButtons: QBButton {
        objectName: "copy"
        kind: QBButton.Secondary
        buttonHeight: 32
        hPadding: 12
        symbol: "doc.on.doc"
        text: "Copy"
        enabled: root.model.canSubmit
        opacity: enabled ? 1 : 0.5
        onClicked: root.model.copy()
    }

    Connections {
        target: root.model
        function onFocusTextRequested() {
            editor.forceActiveFocus()
        }
    }

    // The keys work wherever the focus is in the window.
    Shortcut {
        sequences: ["Ctrl+Return", "Ctrl+Enter"]
        enabled: root.canAccept
        onActivated: root.accepted()
    }
    Shortcut {
        sequence: "Escape"
        onActivated: root.cancelled()
    }

    ScrollView {
        id: scroll
        objectName: "scroll"
        Layout.fillWidth: true
        Layout.fillHeight: true
        contentWidth: availableWidth
        contentHeight: body.implicitHeight
        clip: true
        ScrollBar.vertical.policy: body.implicitHeight > scroll.availableHeight ? ScrollBar.AlwaysOn : ScrollBar.AsNeeded

        // A press on the body never moves the window.
        PreventWindowDrag {}

        ColumnLayout {
            id: body
            x: 20
            width: scroll.availableWidth - 40
            spacing: 14

            Item { implicitHeight: 2 }

            // ---- processing ----
            ColumnLayout {
                objectName: "processing"
                visible: root.model.state === OCRResultSheetModel.Processing
                Layout.fillWidth: true
                Layout.topMargin: 40
                Layout.bottomMargin: 40
                spacing: 12
                QBSpinner {
                    objectName: "spinner"
                    Layout.alignment: Qt.AlignHCenter
                    implicitWidth: 24
                    implicitHeight: 24
                    running: parent.visible
                }
                // Filling the width, so that the column is centred.
                Text {
                    objectName: "processingLabel"
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    text: "Detecting QR codes and extracting text…"
                    font: QB.systemFont(12)
                    color: QB.text2
                }
            }

            // ---- error ----
            ColumnLayout {
                objectName: "error"
                visible: root.model.state === OCRResultSheetModel.Error
                Layout.fillWidth: true
                Layout.topMargin: 40
                Layout.bottomMargin: 40
                spacing: 12
                QBSymbol {
                    Layout.alignment: Qt.AlignHCenter
                    implicitWidth: 30
                    implicitHeight: 30
                    symbol: "exclamationmark.triangle"
                    size: 28
                    color: QB.yellow
                }
                Text {
                    objectName: "errorMessage"
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    text: root.model.errorMessage
                    textFormat: Text.PlainText
                    font: QB.systemFont(13)
                    color: QB.text2
                }
                QBButton {
                    objectName: "retry"
                    Layout.alignment: Qt.AlignHCenter
                    kind: QBButton.Primary
                    buttonHeight: 28
                    hPadding: 12
                    symbol: "arrow.clockwise"
                    text: "Retry"
                    onClicked: root.model.retry()
                }
            }

            // ---- result ----
            ColumnLayout {
                objectName: "result"
                visible: root.model.state === OCRResultSheetModel.Result
                Layout.fillWidth: true
                spacing: 14

                // Info callout.
                Rectangle {
                    objectName: "callout"
                    Layout.fillWidth: true
                    implicitHeight: calloutRow.implicitHeight + 20
                    radius: QB.playful ? 14 : 8
                    color: root.codeKind ? QB.greenSoft : QB.blueSoft
                    RowLayout {
                        id: calloutRow
                        anchors.fill: parent
                        anchors.leftMargin: 12
                        anchors.rightMargin: 12
                        spacing: 8
                        QBSymbol {
                            implicitWidth: 15
                            implicitHeight: 15
                            symbol: root.model.calloutSymbol
                            size: 13
                            color: root.codeKind ? QB.green : QB.blue
                        }
                        Text {
                            Layout.fillWidth: true
                            text: root.model.calloutText
                            wrapMode: Text.Wrap
                            font: QB.systemFont(12)
                            color: QB.text
                        }
                    }
                }

                // Confidence card.
                SheetCard {
                    objectName: "confidenceCard"
                    Layout.fillWidth: true
                    RowLayout {
                        Layout.fillWidth: true
                        SheetSectionTitle {
                            symbol: "chart.bar"
                            title: "Confidence"
                        }
                        Item { Layout.fillWidth: true }
                        Text {
                            objectName: "confidenceText"
                            text: root.model.confidenceText
                            font: QB.systemFont(12, Font.DemiBold)
                            color: root.confidenceColor
                        }
                    }
                    Item {
                        Layout.fillWidth: true
                        implicitHeight: 4
                        Rectangle {
                            anchors.fill: parent
                            radius: 2
                            color: QB.line
                        }
                        Rectangle {
                            objectName: "confidenceBar"
                            height: parent.height
                            width: parent.width * Math.max(0, Math.min(1, root.model.confidence))
                            radius: 2
                            color: root.confidenceColor
                        }
                    }
                }

                // Colours card.
                SheetCard {
                    objectName: "colorsCard"
                    Layout.fillWidth: true
                    visible: root.model.detectedColors.length > 0
                    SheetSectionTitle {
                        symbol: "paintpalette"
                        title: "Detected colors"
                    }
                    Flickable {
                        Layout.fillWidth: true
                        implicitHeight: chips.implicitHeight
                        contentWidth: chips.implicitWidth
                        flickableDirection: Flickable.HorizontalFlick
                        boundsBehavior: Flickable.StopAtBounds
                        clip: true
                        Row {
                            id: chips
                            spacing: 12
                            Repeater {
                                model: root.model.detectedColors
                                delegate: ColorChipView {
                                    required property string modelData
                                    hex: modelData
                                    onClicked: root.model.copyColor(modelData)
                                }
                            }
                        }
                    }
                }

                // Links card.
                SheetCard {
                    objectName: "linksCard"
                    Layout.fillWidth: true
                    visible: linkRows.count > 0
                    SheetSectionTitle {
                        symbol: "link"
                        title: "Detected links"
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 6
                        Repeater {
                            id: linkRows
                            model: root.model.links
                            delegate: Rectangle {
                                id: linkRow
                                required property int index
                                required property string address
                                required property bool openable
                                objectName: "linkRow"
                                Layout.fillWidth: true
                                implicitHeight: 28
                                radius: QB.playful ? 10 : 6
                                color: QB.blueSoft
                                opacity: openable ? 1 : 0.6
                                RowLayout {
                                    anchors.fill: parent
                                    anchors.leftMargin: 10
                                    anchors.rightMargin: 10
                                    spacing: 8
                                    QBSymbol {
                                        implicitWidth: 12
                                        implicitHeight: 12
                                        symbol: "link"
                                        size: 11
                                        color: QB.blue
                                    }
                                    Text {
                                        Layout.fillWidth: true
                                        text: linkRow.address
                                        textFormat: Text.PlainText
                                        elide: Text.ElideMiddle
                                        maximumLineCount: 1
                                        font: QB.systemFont(12)
                                        color: QB.blue
                                    }
                                    QBSymbol {
                                        implicitWidth: 12
                                        implicitHeight: 12
                                        visible: linkRow.openable
                                        symbol: "arrow.up.right.square"
                                        size: 11
                                        color: QB.text3
                                    }
                                }
                                MouseArea {
                                    anchors.fill: parent
                                    enabled: linkRow.openable
                                    cursorShape: Qt.PointingHandCursor
                                    onClicked: root.model.openLink(linkRow.index)
                                }
                            }
                        }
                    }
                }

                // Code section.
                Rectangle {
                    objectName: "codeSection"
                    Layout.fillWidth: true
                    visible: root.model.codeLanguage !== ""
                    implicitHeight: codeRow.implicitHeight + 24
                    radius: QB.playful ? 16 : 10
                    color: QB.greenSoft
                    RowLayout {
                        id: codeRow
                        anchors.fill: parent
                        anchors.margins: 12
                        spacing: 12
                        QBTypeTile {
                            kind: "code"
                            size: 30
                            iconSize: 14
                        }
                        ColumnLayout {
                            spacing: 2
                            Text {
                                text: "Code detected"
                                font: QB.look.uiFont(13, Font.DemiBold)
                                color: QB.text
                            }
                            Text {
                                text: root.model.codeLanguage
                                font: QB.systemFont(12)
                                color: QB.text2
                            }
                        }
                        Item { Layout.fillWidth: true }
                    }
                }

                // Text section.
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 6
                    RowLayout {
                        Layout.fillWidth: true
                        QBFieldLabel {
                            text: "Extracted text"
                        }
                        Item { Layout.fillWidth: true }
                        Text {
                            objectName: "characterCount"
                            text: root.model.characterCountText
                            font: QB.systemFont(11)
                            color: QB.text3
                        }
                    }
                    Rectangle {
                        Layout.fillWidth: true
                        implicitHeight: Math.max(200, editor.implicitHeight)
                        radius: QB.playful ? 14 : 8
                        color: QB.raised
                        border.color: editor.activeFocus ? QB.accent : QB.line2
                        border.width: editor.activeFocus ? 2 : 1
                        TextArea {
                            id: editor
                            objectName: "editor"
                            Accessible.name: "Extracted text"
                            anchors.fill: parent
                            leftPadding: 9
                            rightPadding: 9
                            topPadding: 10
                            bottomPadding: 10
                            wrapMode: TextEdit.Wrap
                            textFormat: TextEdit.PlainText
                            font: QB.monoFont(13)
                            color: QB.text
                            selectionColor: QB.accent
                            selectedTextColor: QB.onAccent
                            background: null
                            text: root.model.extractedText
                            onTextChanged: root.model.extractedText = text
                            // Tab leaves the text; Ctrl+Tab types a tab.
                            Keys.onPressed: event => tabKeys.handle(event)
                            QBTabLeaves {
                                id: tabKeys
                                field: editor
                            }
                        }
                    }
                }

                // Line-by-line card.
                SheetCard {
                    objectName: "linesCard"
                    Layout.fillWidth: true
                    visible: lineRows.count > 0
                    Item {
                        id: linesToggle
                        objectName: "linesToggle"
                        Layout.fillWidth: true
                        implicitHeight: linesHeader.implicitHeight
                        // Shows or hides the lines: Space, Return or a screen reader's Press.
                        activeFocusOnTab: true
                        Accessible.role: Accessible.Button
                        Accessible.name: "Line-by-line results"
                        Accessible.checkable: true
                        Accessible.checked: root.model.showLineByLine
                        Accessible.onPressAction: root.model.showLineByLine = !root.model.showLineByLine
                        Keys.onSpacePressed: root.model.showLineByLine = !root.model.showLineByLine
                        Keys.onReturnPressed: root.model.showLineByLine = !root.model.showLineByLine
                        Keys.onEnterPressed: root.model.showLineByLine = !root.model.showLineByLine
                        QBFocusRing {
                            shown: linesToggle.activeFocus
                            cornerRadius: 4
                        }
                        RowLayout {
                            id: linesHeader
                            anchors.fill: parent
                            SheetSectionTitle {
                                symbol: "list.bullet"
                                title: "Line-by-line results"
                            }
                            Item { Layout.fillWidth: true }
                            QBSymbol {
                                implicitWidth: 12
                                implicitHeight: 12
                                symbol: root.model.showLineByLine ? "chevron.down" : "chevron.right"
                                size: 10
                                color: QB.text3
                            }
                        }
                        MouseArea {
                            anchors.fill: parent
                            cursorShape: Qt.PointingHandCursor
                            onClicked: root.model.showLineByLine = !root.model.showLineByLine
                        }
                    }
                    ColumnLayout {
                        objectName: "lineRows"
                        Layout.fillWidth: true
                        visible: root.model.showLineByLine
                        spacing: 0
                        Repeater {
                            id: lineRows
                            model: root.model.lines
                            delegate: RowLayout {
                                id: lineRow
                                required property int number
                                required property string text
                                required property string badgeText
                                required property bool highConfidence
                                Layout.fillWidth: true
                                Layout.topMargin: 5
                                Layout.bottomMargin: 5
                                spacing: 10
                                Text {
                                    Layout.preferredWidth: 26
                                    horizontalAlignment: Text.AlignRight
                                    text: lineRow.number
                                    font: QB.monoFont(11)
                                    color: QB.text3
                                }
                                TextEdit {
                                    Layout.fillWidth: true
                                    text: lineRow.text
                                    textFormat: TextEdit.PlainText
                                    wrapMode: TextEdit.Wrap
                                    readOnly: true
                                    selectByMouse: true
                                    font: QB.systemFont(12)
                                    color: QB.text
                                    selectionColor: QB.accent
                                    selectedTextColor: QB.onAccent
                                }
                                ConfidenceBadge {
                                    text: lineRow.badgeText
                                    high: lineRow.highConfidence
                                }
                            }
                        }
                    }
                }
            }

            Item { implicitHeight: 2 }
        }
    }
}
