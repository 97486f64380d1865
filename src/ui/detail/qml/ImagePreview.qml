import QtQuick
import QtQuick.Controls.Basic
import Quillbox.Design
import Quillbox.Detail
import Quillbox.Sheets

// An image clip: the picture fitted in a box 206 high with its Live Text,
// then what text recognition found in it (or a line while it is still
// recognising).
Column {
    id: root

    required property DetailViewModel model

    spacing: 16

    PreviewBox {
        objectName: "imageBox"
        width: root.width
        height: 206
        visible: root.model.preview.imageState !== DetailStates.PictureFailed
                 && root.model.preview.imageState !== DetailStates.NoPicture

        QBSpinner {
            anchors.centerIn: parent
            running: root.model.preview.imageState === DetailStates.PictureLoading
            visible: running
        }
        // The picture with its Live Text: its text can be selected and copied.
        LiveTextImageView {
            objectName: "image"
            anchors.fill: parent
            source: root.model.preview.imageSource
            model: LiveTextViewModel {
                clips: root.model.clips
                clipId: root.model.clipId
                active: root.visible && root.model.preview.imageState === DetailStates.PictureReady
            }
        }
    }

    Row {
        objectName: "recognisingRow"
        visible: root.model.preview.ocrSection === DetailStates.OcrRecognising
        spacing: 8
        QBSpinner {
            anchors.verticalCenter: parent.verticalCenter
            implicitWidth: 16
            implicitHeight: 16
            running: parent.visible
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: "Recognizing text…"
            font: QB.systemFont(12)
            color: QB.text2
        }
    }

    Column {
        objectName: "extractedText"
        visible: root.model.preview.ocrSection === DetailStates.OcrRecognised
        width: root.width
        spacing: 10

        Item {
            width: parent.width
            height: 24
            Text {
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                Accessible.role: Accessible.Heading
                Accessible.name: text
                text: "Extracted text"
                font: QB.look.uiFont(12, Font.DemiBold)
                color: QB.text
            }
            Row {
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                spacing: 8
                DetailPill {
                    objectName: "confidencePill"
                    anchors.verticalCenter: parent.verticalCenter
                    visible: root.model.preview.confidenceText !== ""
                    symbol: "checkmark.circle"
                    text: root.model.preview.confidenceText
                    fg: QB.green
                    bg: QB.greenSoft
                }
                DetailPill {
                    objectName: "languagePill"
                    anchors.verticalCenter: parent.verticalCenter
                    visible: root.model.preview.ocrLanguage !== ""
                    symbol: "chevron.left.forwardslash.chevron.right"
                    text: root.model.preview.ocrLanguage
                    fg: QB.blue
                    bg: QB.blueSoft
                }
                QBButton {
                    objectName: "copyTextButton"
                    anchors.verticalCenter: parent.verticalCenter
                    kind: QBButton.Secondary
                    buttonHeight: 24
                    hPadding: 8
                    text: "Copy text"
                    shortcut: "Ctrl+Alt+C"
                    focusPolicy: Qt.TabFocus
                    onClicked: root.model.copyExtractedText()
                }
            }
        }
        Rectangle {
            width: parent.width
            height: textBox.implicitHeight + 24
            radius: QB.playful ? 14 : 8
            color: QB.content
            border.color: QB.line
            border.width: 1
            TextEdit {
                id: textBox
                objectName: "recognisedText"
                x: 14
                y: 12
                width: parent.width - 28
                text: root.model.preview.recognisedText
                textFormat: TextEdit.PlainText
                font: QB.monoFont(12)
                color: QB.text
                selectedTextColor: QB.onAccent
                selectionColor: QB.accent
                wrapMode: TextEdit.Wrap
                readOnly: true
                selectByMouse: true
                // Read by a screen reader (as plain text).
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }
        Flow {
            objectName: "alsoFound"
            width: parent.width
            visible: root.model.preview.ocrLinks.length > 0 || root.model.preview.ocrColors.length > 0
            spacing: 16
            Text {
                text: "Also found"
                font: QB.systemFont(12)
                color: QB.text2
            }
            Repeater {
                model: root.model.preview.ocrLinks
                delegate: Row {
                    id: linkItem
                    required property string modelData
                    spacing: 5
                    QBSymbol {
                        anchors.verticalCenter: parent.verticalCenter
                        symbol: "link"
                        size: 11
                        color: QB.teal
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: linkItem.modelData
                        textFormat: Text.PlainText
                        font: QB.systemFont(12)
                        color: QB.teal
                        maximumLineCount: 1
                    }
                }
            }
            Repeater {
                model: root.model.preview.ocrColors
                delegate: Row {
                    id: colorItem
                    required property string modelData
                    spacing: 5
                    Rectangle {
                        anchors.verticalCenter: parent.verticalCenter
                        width: 12
                        height: 12
                        radius: 3
                        color: QB.colorFromHex(colorItem.modelData)
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: colorItem.modelData
                        textFormat: Text.PlainText
                        font: QB.systemFont(11)
                        color: QB.text2
                    }
                }
            }
        }
    }
    // The section's own key: copies the whole recognised text.
    Shortcut {
        sequence: "Ctrl+Alt+C"
        enabled: root.visible && root.model.preview.ocrSection === DetailStates.OcrRecognised
        onActivated: root.model.copyExtractedText()
    }
}
