pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Quillbox.Clips
import Quillbox.Design
import Quillbox.Kit

// The paste stack in the history window: the queued entries in paste order
// with a way to clear them, and beside them what the stack is for and its two
// hotkeys.
RowLayout {
    id: root

    // The stack's entries; null when the window has no stack.
    required property PasteStackViewModel manager
    // Keycaps of the add and paste-next hotkeys, in drawing order.
    required property var addKeys
    required property var pasteKeys
    readonly property int count: manager ? manager.count : 0
    readonly property bool playful: QB.playful

    spacing: 0

    // The queue.
    Rectangle {
        objectName: "queueColumn"
        Layout.preferredWidth: 372
        Layout.fillHeight: true
        color: QB.content

        ColumnLayout {
            anchors.fill: parent
            spacing: 0

            RowLayout {
                Layout.fillWidth: true
                Layout.preferredHeight: 44
                Layout.leftMargin: 16
                Layout.rightMargin: 16
                spacing: 8

                Text {
                    text: "Paste stack"
                    font: QB.look.uiFont(13, Font.DemiBold)
                    color: QB.text
                }
                Text {
                    objectName: "headerCount"
                    text: root.count
                    font: QB.systemFont(12)
                    color: QB.text3
                }
                Item {
                    Layout.fillWidth: true
                }
                PlainTextButton {
                    objectName: "clearButton"
                    visible: root.count > 0
                    text: "Clear stack"
                    font: QB.systemFont(12, Font.Medium)
                    color: QB.text2
                    onClicked: root.manager.clearAll()
                }
            }
            QBHairline {}

            ListView {
                id: rows
                objectName: "rows"
                Layout.fillWidth: true
                Layout.fillHeight: true
                clip: true
                spacing: 2
                boundsBehavior: Flickable.StopAtBounds
                model: root.manager
                topMargin: 8
                bottomMargin: 8
                leftMargin: 8
                rightMargin: 8
                ScrollBar.vertical: ScrollBar {
                    Accessible.name: "Paste stack"
                    policy: ScrollBar.AsNeeded
                }

                delegate: Item {
                    id: row

                    required property string previewLine
                    required property string typeIcon
                    required property int position

                    width: rows.width - rows.leftMargin - rows.rightMargin
                    height: 36

                    RowLayout {
                        anchors.fill: parent
                        anchors.leftMargin: 12
                        anchors.rightMargin: 12
                        spacing: 12

                        Rectangle {
                            implicitWidth: 20
                            implicitHeight: 20
                            radius: 10
                            color: QB.graySoft
                            Text {
                                anchors.centerIn: parent
                                text: row.position
                                font: QB.look.uiFont(11, Font.DemiBold)
                                color: QB.text2
                            }
                        }
                        QBSymbol {
                            symbol: row.typeIcon
                            size: 13
                            color: QB.text2
                            implicitWidth: 14
                            implicitHeight: 14
                        }
                        Text {
                            Layout.fillWidth: true
                            text: row.previewLine
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            font: QB.systemFont(13)
                            color: QB.text
                        }
                    }
                }
            }
        }
    }
    QBHairline {
        vertical: true
    }

    // What the stack is for.
    Rectangle {
        objectName: "explanation"
        Layout.fillWidth: true
        Layout.fillHeight: true
        color: QB.raised

        ColumnLayout {
            anchors.centerIn: parent
            width: Math.min(implicitWidth, parent.width - 48)
            spacing: 16

            Rectangle {
                Layout.alignment: Qt.AlignHCenter
                implicitWidth: 44
                implicitHeight: 44
                radius: root.playful ? 14 : 8
                color: QB.accentSoft
                QBSymbol {
                    anchors.centerIn: parent
                    symbol: "square.stack.3d.up"
                    size: 22
                    color: QB.accentText
                }
            }
            Text {
                objectName: "title"
                Layout.alignment: Qt.AlignHCenter
                text: root.count === 0 ? "The paste stack is empty"
                                       : root.count + " item" + (root.count === 1 ? "" : "s") + " queued"
                font: QB.look.uiFont(15, Font.Bold)
                color: QB.text
            }
            Text {
                Layout.alignment: Qt.AlignHCenter
                Layout.maximumWidth: parent.width
                text: "Copy several things, then paste them in order with one shortcut."
                wrapMode: Text.WordWrap
                font: QB.systemFont(13)
                color: QB.text2
            }
            Column {
                Layout.alignment: Qt.AlignHCenter
                spacing: 10
                QBKeyHint {
                    objectName: "addHint"
                    keys: root.addKeys
                    label: "Add selection to stack"
                }
                QBKeyHint {
                    objectName: "pasteHint"
                    keys: root.pasteKeys
                    label: "Paste next from stack"
                }
            }
        }
    }
}
