import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Quillbox.Design
import Quillbox.Sheets

// The sheet in which one clip's text is rewritten: a monospaced editor with
// live counts and the "Modified" badge; Save (Ctrl+Enter) hands the text to
// the model, Cancel, Escape and the close button end without saving. A
// failed save keeps the sheet and shows why. Tab and Shift+Tab leave the
// editor for the sheet's other controls; Ctrl+Tab types a tab.
QBSheet {
    id: root

    required property EditItemSheetModel model
    readonly property real cornerRadius: QB.playful ? 14 : 8

    // Puts the caret in the editor (the host calls it on showing).
    function focusEditor() {
        editor.forceActiveFocus()
        editor.cursorPosition = editor.length
    }

    symbol: "pencil"
    title: "Edit content"
    subtitle: root.model.subtitle
    closable: true
    bodyTopMargin: 16
    bodyBottomMargin: 18
    bodySpacing: 14
    acceptSymbol: "checkmark"
    acceptModifiers: Qt.ControlModifier
    canAccept: root.model.canSave
    onAccepted: root.model.save()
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
            textFormat: Text.PlainText
        },
        Item {
            Layout.fillWidth: true
        }
    ]

    Rectangle {
        objectName: "richTextNote"
        Layout.fillWidth: true
        visible: root.model.isRichText
        implicitHeight: note.implicitHeight + 20
        radius: root.cornerRadius
        color: QB.blueSoft
        RowLayout {
            id: note
            anchors.fill: parent
            anchors.leftMargin: 12
            anchors.rightMargin: 12
            spacing: 8
            QBSymbol {
                symbol: "info.circle.fill"
                size: 13
                color: QB.blue
            }
            Text {
                Layout.fillWidth: true
                text: "Rich text will be saved as plain text. Fonts, links and colors are removed when you save."
                font: QB.systemFont(12)
                color: QB.text
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
            }
        }
    }

    ColumnLayout {
        Layout.fillWidth: true
        spacing: 6

        QBFieldLabel {
            text: "Content"
        }
        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 190
            radius: root.cornerRadius
            color: QB.raised
            border.color: editor.activeFocus ? QB.accent : QB.line2
            border.width: editor.activeFocus ? 2 : 1

            ScrollView {
                id: scroll
                anchors.fill: parent
                anchors.margins: 2
                clip: true
                TextArea {
                    id: editor
                    objectName: "editor"
                    Accessible.name: "Content"
                    leftPadding: 7
                    rightPadding: 7
                    topPadding: 8
                    bottomPadding: 8
                    wrapMode: TextEdit.Wrap
                    textFormat: TextEdit.PlainText
                    font: QB.monoFont(13)
                    color: QB.text
                    selectionColor: QB.accentSoft
                    selectedTextColor: QB.text
                    cursorDelegate: Rectangle {
                        width: 1.5
                        color: QB.accent
                    }
                    background: null
                    text: root.model.text
                    onTextChanged: root.model.text = text
                    Keys.onPressed: event => tabKeys.handle(event)
                    QBTabLeaves {
                        id: tabKeys
                        field: editor
                    }
                }
            }
        }
        RowLayout {
            Layout.fillWidth: true
            Layout.preferredHeight: 18
            spacing: 0
            Text {
                objectName: "counts"
                text: root.model.countsText
                font: QB.systemFont(11)
                color: QB.text3
                textFormat: Text.PlainText
            }
            Item {
                Layout.fillWidth: true
            }
            Rectangle {
                objectName: "modifiedBadge"
                visible: root.model.isModified
                implicitWidth: badge.implicitWidth + 14
                implicitHeight: 18
                radius: height / 2
                color: QB.accentSoft
                Row {
                    id: badge
                    anchors.centerIn: parent
                    spacing: 5
                    Rectangle {
                        anchors.verticalCenter: parent.verticalCenter
                        width: 6
                        height: 6
                        radius: 3
                        color: QB.accent
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: "Modified"
                        font: QB.look.uiFont(11, Font.DemiBold)
                        color: QB.accentText
                        textFormat: Text.PlainText
                    }
                }
            }
        }
        Text {
            objectName: "error"
            Layout.fillWidth: true
            visible: root.model.errorMessage !== ""
            text: root.model.errorMessage
            font: QB.systemFont(11)
            color: QB.red
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
        }
    }
}
