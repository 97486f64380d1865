pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Quillbox.Clips
import Quillbox.Design
import Quillbox.Kit

// The paste stack's window: its entries in order, which are pasted, which
// comes next, and the two hotkeys, over the stack's PasteStackViewModel.
Rectangle {
    id: root

    required property ViewHost host
    required property PasteStackViewModel model
    readonly property int currentIndex: model.currentIndex
    readonly property int count: model.count
    readonly property bool scrolls: count >= 11
    readonly property real rowHeight: 34
    readonly property real rowSpacing: 2

    implicitWidth: 340
    implicitHeight: column.implicitHeight + 16
    width: 340
    radius: QB.playful ? 20 : 14
    color: QB.win
    border.color: QB.line2
    border.width: QB.playful ? 2 : 1

    // Centres the next entry in the list when the list scrolls.
    function centerCurrent() {
        if (!scrolls || currentIndex < 0 || currentIndex >= count)
            return
        const rowCentre = currentIndex * (rowHeight + rowSpacing) + rowHeight / 2
        const target = rowCentre - flick.height / 2
        flick.contentY = Math.max(0, Math.min(target, flick.contentHeight - flick.height))
    }
    onCurrentIndexChanged: centering.restart()
    onCountChanged: centering.restart()
    Component.onCompleted: centering.restart()

    // After the list has laid out its rows.
    Timer {
        id: centering
        interval: 0
        onTriggered: root.centerCurrent()
    }

    ColumnLayout {
        id: column
        anchors.fill: parent
        anchors.margins: 8
        spacing: 2

        // Header: the window is dragged by it.
        Item {
            Layout.fillWidth: true
            implicitHeight: header.implicitHeight + 16

            WindowDragHandle {
                anchors.fill: parent
            }
            RowLayout {
                id: header
                anchors.fill: parent
                anchors.topMargin: 6
                anchors.leftMargin: 10
                anchors.bottomMargin: 10
                anchors.rightMargin: 10
                spacing: 8

                QBSymbol {
                    symbol: "square.stack.3d.up.fill"
                    size: 14
                    color: QB.accent
                    implicitWidth: 14
                    implicitHeight: 14
                }
                Text {
                    text: "Paste stack"
                    font: QB.look.uiFont(13, Font.Bold)
                    color: QB.text
                }
                Item {
                    Layout.fillWidth: true
                }
                Text {
                    objectName: "counter"
                    text: root.model.counterText
                    font: QB.systemFont(11)
                    color: QB.text3
                }
            }
        }

        // Progress.
        Item {
            Layout.fillWidth: true
            Layout.leftMargin: 10
            Layout.rightMargin: 10
            Layout.bottomMargin: 8
            implicitHeight: 3

            Rectangle {
                anchors.fill: parent
                radius: 2
                color: QB.line
            }
            Rectangle {
                objectName: "progressFill"
                width: parent.width * root.model.progress
                height: parent.height
                radius: 2
                color: QB.accent
            }
        }

        // Entries.
        Flickable {
            id: flick
            Layout.fillWidth: true
            implicitHeight: root.scrolls ? 360 : rows.implicitHeight
            contentHeight: rows.implicitHeight
            interactive: root.scrolls
            clip: root.scrolls
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {
                policy: root.scrolls ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
            }

            Column {
                id: rows
                width: flick.width - (root.scrolls ? 10 : 0)
                spacing: root.rowSpacing

                Repeater {
                    model: root.model
                    delegate: Rectangle {
                        id: row
                        required property int index
                        required property string previewLine
                        required property int position
                        required property bool pasted
                        required property bool current

                        objectName: "row" + index
                        width: rows.width
                        height: root.rowHeight
                        radius: 7
                        color: current ? QB.accentSoft : "transparent"

                        RowLayout {
                            anchors.fill: parent
                            anchors.leftMargin: 10
                            anchors.rightMargin: 10
                            spacing: 10

                            Rectangle {
                                implicitWidth: 20
                                implicitHeight: 20
                                radius: 10
                                color: row.pasted ? QB.greenSoft : row.current ? QB.accent : QB.field

                                QBSymbol {
                                    anchors.centerIn: parent
                                    visible: row.pasted
                                    symbol: "checkmark"
                                    size: 9
                                    color: QB.green
                                    width: 9
                                    height: 9
                                }
                                Text {
                                    anchors.centerIn: parent
                                    visible: !row.pasted
                                    text: row.position
                                    font: QB.look.uiFont(11, Font.DemiBold)
                                    color: row.current ? QB.onAccent : QB.text2
                                }
                            }
                            Text {
                                Layout.fillWidth: true
                                text: row.previewLine
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                maximumLineCount: 1
                                font: QB.systemFont(13, row.current ? Font.DemiBold : Font.Normal)
                                color: row.pasted ? QB.text3 : QB.text
                            }
                            QBKeys {
                                visible: row.current
                                keys: root.model.pasteKeys
                                spacing: 3
                            }
                        }
                    }
                }
            }
        }

        // Footer.
        Item {
            Layout.fillWidth: true
            implicitHeight: footer.implicitHeight + 14

            QBHairline {
                anchors.top: parent.top
                width: parent.width
            }
            RowLayout {
                id: footer
                anchors.fill: parent
                anchors.topMargin: 10
                anchors.leftMargin: 10
                anchors.bottomMargin: 4
                anchors.rightMargin: 10
                spacing: 12

                Row {
                    spacing: 4
                    QBKeys {
                        anchors.verticalCenter: parent.verticalCenter
                        keys: root.model.addKeys
                        spacing: 3
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: "Add"
                        font: QB.systemFont(11)
                        color: QB.text2
                    }
                }
                Item {
                    Layout.fillWidth: true
                }
                PlainTextButton {
                    objectName: "clearButton"
                    text: "Clear stack"
                    font: QB.look.uiFont(11, Font.Medium)
                    color: QB.text2
                    onClicked: root.model.clearAll()
                }
                PlainTextButton {
                    objectName: "escButton"
                    text: "Esc"
                    font: QB.systemFont(11)
                    color: QB.text3
                    toolTip: "Close"
                    onClicked: root.model.close()
                }
            }
        }
    }
}
