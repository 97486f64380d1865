pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import Quillbox.Design

// The history window before anything was copied: a sketch of the list
// (three ghost rows), the three steps of using Quillbox with their keys, and
// two links into the settings.
Rectangle {
    id: root

    // Keycaps of the open-history hotkey, in drawing order.
    required property var historyKeys
    readonly property bool playful: QB.playful

    signal importRequested()
    signal ignoreAppsRequested()

    color: QB.content

    component GhostRow: Rectangle {
        id: ghost

        property bool accent: false
        property real w1
        property real w2

        width: 300
        height: 52
        radius: 9
        color: accent ? QB.accentSoft : QB.raised
        border.color: accent ? QB.accent : QB.line
        border.width: accent ? 1.5 : 1

        Row {
            anchors.verticalCenter: parent.verticalCenter
            x: 12
            spacing: 12

            Rectangle {
                objectName: "ghostTile"
                width: 28
                height: 28
                radius: root.playful ? 10 : 6
                color: ghost.accent ? QB.raised : QB.line
                QBSymbol {
                    anchors.centerIn: parent
                    visible: ghost.accent
                    symbol: "plus"
                    size: 12
                    color: QB.accent
                }
            }
            Column {
                anchors.verticalCenter: parent.verticalCenter
                spacing: 6
                Rectangle {
                    width: ghost.w1
                    height: 7
                    radius: 3
                    color: ghost.accent ? QB.accentLine : QB.line
                }
                Rectangle {
                    width: ghost.w2
                    height: 5
                    radius: 3
                    color: ghost.accent ? QB.accentLine : QB.line
                }
            }
        }
    }

    component Step: Item {
        id: step

        property int number
        property string title
        property var keys: []
        property bool divider: true

        implicitWidth: 420 - 36
        implicitHeight: 44

        RowLayout {
            anchors.fill: parent
            spacing: 14

            Text {
                Layout.preferredWidth: 16
                text: step.number
                font: QB.systemFont(13, Font.DemiBold)
                color: QB.text3
            }
            Text {
                Layout.fillWidth: true
                text: step.title
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font: QB.systemFont(13)
                color: QB.text
            }
            Row {
                spacing: 4
                Repeater {
                    model: step.keys
                    QBKeycap {
                        required property string modelData
                        label: modelData
                        size: 11
                        keyHeight: 22
                    }
                }
            }
        }
        QBHairline {
            anchors.bottom: parent.bottom
            visible: step.divider
        }
    }

    component Link: Item {
        id: link

        property string symbol
        property string title
        signal clicked()

        implicitWidth: linkRow.implicitWidth
        implicitHeight: linkRow.implicitHeight

        Row {
            id: linkRow
            spacing: 5
            QBSymbol {
                anchors.verticalCenter: parent.verticalCenter
                symbol: link.symbol
                size: 12
                color: QB.accentText
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: link.title
                font: QB.systemFont(12, Font.Medium)
                color: QB.accentText
            }
        }
        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: link.clicked()
        }
    }

    Column {
        anchors.centerIn: parent
        spacing: 0

        Column {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 8
            GhostRow { accent: true; w1: 150; w2: 90 }
            GhostRow { objectName: "ghostRow2"; w1: 180; w2: 120 }
            GhostRow { objectName: "ghostRow3"; w1: 130; w2: 100 }
        }
        Item { width: 1; height: 36 }
        Text {
            objectName: "title"
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Your clipboard history starts here"
            font: {
                const f = QB.look.uiFont(22, Font.Bold)
                f.letterSpacing = -0.3
                return f
            }
            color: QB.text
        }
        Item { width: 1; height: 8 }
        Text {
            objectName: "description"
            anchors.horizontalCenter: parent.horizontalCenter
            width: 440
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: "Copy anything in any app. It appears here instantly and stays searchable by text, by app, and by the words inside your screenshots."
            font: QB.systemFont(13)
            color: QB.text2
        }
        Item { width: 1; height: 28 }
        Rectangle {
            objectName: "steps"
            anchors.horizontalCenter: parent.horizontalCenter
            width: 420
            height: steps.implicitHeight + 8
            radius: root.playful ? 16 : 10
            color: QB.raised
            border.color: QB.line
            border.width: 1

            Column {
                id: steps
                x: 18
                y: 4
                width: parent.width - 36
                Step {
                    objectName: "step1"
                    width: steps.width
                    number: 1
                    title: "Copy something, anywhere"
                    keys: ["Ctrl", "C"]
                }
                Step {
                    objectName: "step2"
                    width: steps.width
                    number: 2
                    title: "Bring Quillbox back from any app"
                    keys: root.historyKeys
                }
                Step {
                    objectName: "step3"
                    width: steps.width
                    number: 3
                    title: "Pick a clip and paste it"
                    keys: ["Enter"]
                    divider: false
                }
            }
        }
        Item { width: 1; height: 20 }
        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 16
            Link {
                objectName: "importLink"
                anchors.verticalCenter: parent.verticalCenter
                symbol: "square.and.arrow.down"
                title: "Import a history export"
                onClicked: root.importRequested()
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: "·"
                font: QB.systemFont(12)
                color: QB.text3
            }
            Link {
                objectName: "ignoreAppsLink"
                anchors.verticalCenter: parent.verticalCenter
                symbol: "eye.slash"
                title: "Choose apps to ignore"
                onClicked: root.ignoreAppsRequested()
            }
        }
    }
}
