pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import Quillbox.Design
import Quillbox.Themes

// Why a theme file was refused and, where the problem has a place in the
// file, the lines around it with the offending one marked. Return presses
// the focused button ("OK" when the sheet opens), Escape is "OK". A screen
// reader reads it as an alert: the title, then why.
Rectangle {
    id: root

    required property ThemeSettingsModel model
    required property ThemeSheet sheet

    implicitWidth: 300
    implicitHeight: column.implicitHeight + 36
    color: QB.win
    radius: QB.playful ? 16 : 10
    Accessible.role: Accessible.AlertMessage
    Accessible.name: title.text
    Accessible.description: message.text

    // The keys stay in the sheet, starting on OK.
    readonly property bool keepsKeys: visible
    QBModalFocus {
        scope: root
        active: root.visible
        initialFocus: okButton
    }

    Keys.onReturnPressed: root.model.closeSheet()
    Keys.onEnterPressed: root.model.closeSheet()
    Shortcut {
        sequence: "Escape"
        onActivated: root.model.closeSheet()
    }

    ColumnLayout {
        id: column
        x: 16
        y: 20
        width: parent.width - 32
        spacing: 12

        Rectangle {
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredWidth: 48
            Layout.preferredHeight: 48
            radius: QB.playful ? 16 : 10
            color: QB.redSoft
            QBSymbol {
                anchors.centerIn: parent
                symbol: "square.dashed"
                size: 20
                color: QB.red
            }
        }
        Text {
            id: title
            Layout.alignment: Qt.AlignHCenter
            text: "Couldn’t import theme"
            font: QB.playful ? QB.fredoka(13, Font.Bold) : QB.systemFont(13, Font.Bold)
            color: QB.text
            textFormat: Text.PlainText
        }
        Text {
            id: message
            objectName: "message"
            Layout.fillWidth: true
            text: root.sheet.message
            font: QB.systemFont(11)
            color: QB.text2
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
        }
        Rectangle {
            objectName: "fileBlock"
            visible: root.sheet.fileCaption !== ""
            Layout.fillWidth: true
            implicitHeight: lines.implicitHeight + 16
            radius: QB.playful ? 10 : 6
            color: QB.raised
            border.color: QB.line
            border.width: QB.playful ? 1.5 : 1
            ColumnLayout {
                id: lines
                x: 10
                y: 8
                width: parent.width - 20
                spacing: 3
                Text {
                    Layout.fillWidth: true
                    text: root.sheet.fileCaption
                    font: QB.systemFont(10, Font.DemiBold)
                    color: QB.text3
                    elide: Text.ElideMiddle
                    textFormat: Text.PlainText
                }
                Repeater {
                    model: root.sheet.snippet
                    Rectangle {
                        id: snippetRow
                        required property string text
                        required property bool marked
                        Layout.fillWidth: true
                        implicitHeight: Math.max(16, lineText.implicitHeight)
                        radius: 3
                        color: marked ? QB.redSoft : "transparent"
                        Text {
                            id: lineText
                            x: 4
                            width: parent.width - 8
                            anchors.verticalCenter: parent.verticalCenter
                            text: snippetRow.text
                            font: QB.monoFont(10)
                            color: snippetRow.marked ? QB.red : QB.text2
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            textFormat: Text.PlainText
                        }
                    }
                }
            }
        }
        RowLayout {
            Layout.fillWidth: true
            Layout.topMargin: 4
            spacing: 8
            QBButton {
                objectName: "chooseFileButton"
                Layout.preferredWidth: 1
                text: "Choose File…"
                kind: QBButton.Secondary
                buttonHeight: 28
                hPadding: 12
                fullWidth: true
                onClicked: root.model.chooseAnotherFile()
            }
            QBButton {
                id: okButton
                objectName: "okButton"
                Layout.preferredWidth: 1
                text: "OK"
                kind: QBButton.Primary
                buttonHeight: 28
                hPadding: 12
                fullWidth: true
                onClicked: root.model.closeSheet()
            }
        }
    }
}
