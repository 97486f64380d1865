pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Quillbox.Design

// The tags of an add-tag action in one 222 x 28 box: the first two as chips,
// a counter for the rest, and an input. What is typed is handed out through
// commit(input) at a comma, on Return and when the input loses the focus; a
// chip's cross emits removeTag(tag). A screen reader reads the input as
// "Tags", the tags as its description.
Rectangle {
    id: root

    property list<string> tags
    readonly property alias input: input
    signal commit(string input)
    signal removeTag(string tag)

    implicitWidth: 222
    implicitHeight: 28
    radius: QB.playful ? 10 : 6
    color: QB.raised
    border.color: input.activeFocus ? QB.accent : QB.line2
    border.width: input.activeFocus ? 2 : 1

    // The tags as one line.
    function listed(tags: var): string {
        return tags.join(", ")
    }

    function commitInput() {
        const typed = input.text
        input.text = ""
        if (typed !== "")
            root.commit(typed)
    }

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: root.tags.length === 0 ? 10 : 4
        anchors.rightMargin: root.tags.length === 0 ? 10 : 4
        spacing: 6

        Repeater {
            model: root.tags.slice(0, 2)
            delegate: Rectangle {
                id: chip
                required property string modelData
                objectName: "chip"
                implicitWidth: chipRow.implicitWidth + 12
                implicitHeight: 20
                radius: 5
                color: QB.blueSoft
                Layout.minimumWidth: implicitWidth

                RowLayout {
                    id: chipRow
                    x: 7
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 3
                    Text {
                        text: chip.modelData
                        textFormat: Text.PlainText
                        font: QB.look.uiFont(12, Font.Medium)
                        color: QB.blue
                        maximumLineCount: 1
                    }
                    Item {
                        implicitWidth: 10
                        implicitHeight: 10
                        Accessible.role: Accessible.Button
                        Accessible.name: "Remove " + chip.modelData
                        Accessible.onPressAction: root.removeTag(chip.modelData)
                        QBSymbol {
                            anchors.centerIn: parent
                            symbol: "xmark"
                            size: 8
                            color: QB.blue
                        }
                        MouseArea {
                            anchors.fill: parent
                            anchors.margins: -3
                            onClicked: root.removeTag(chip.modelData)
                        }
                    }
                }
            }
        }
        Text {
            objectName: "counter"
            visible: root.tags.length > 2
            text: "+" + Math.max(0, root.tags.length - 2)
            textFormat: Text.PlainText
            font: QB.look.uiFont(11, Font.Medium)
            color: QB.text2
            QBToolTip {
                shown: counterHover.hovered
                text: root.tags.slice(2).join(", ")
            }
            HoverHandler {
                id: counterHover
            }
        }
        TextInput {
            id: input
            objectName: "tagInput"
            Layout.fillWidth: true
            Layout.minimumWidth: 20
            clip: true
            activeFocusOnTab: true
            Accessible.role: Accessible.EditableText
            Accessible.name: "Tags"
            Accessible.description: root.listed(root.tags)
            font: QB.systemFont(13)
            color: QB.text
            selectionColor: QB.accentSoft
            selectByMouse: true
            verticalAlignment: TextInput.AlignVCenter
            onTextChanged: {
                if (text.indexOf(",") >= 0)
                    root.commitInput()
            }
            onAccepted: root.commitInput()
            onActiveFocusChanged: {
                if (!activeFocus)
                    root.commitInput()
            }

            Text {
                anchors.fill: parent
                verticalAlignment: Text.AlignVCenter
                visible: input.text === "" && input.preeditText === ""
                text: "Add tag…"
                textFormat: Text.PlainText
                font: input.font
                color: QB.text3
                elide: Text.ElideRight
            }
        }
    }
}
