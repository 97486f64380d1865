pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic
import Quillbox.Transforms
import Quillbox.Design

// The outcome of a transform: its title and change badge with Undo, "Copy
// result" and Apply, over the first lines before and after, the lines one
// side lacks marked. The owner acts on the three signals.
Rectangle {
    id: root

    required property TransformResultModel model

    signal undo()
    signal copyResult()
    signal apply()

    implicitWidth: 480
    implicitHeight: column.implicitHeight
    radius: QB.playful ? 16 : 10
    color: QB.raised
    border.color: QB.line
    border.width: QB.playful ? 1.5 : 1
    clip: true

    // The header's width with the Undo key hint; without room for it the
    // hint goes before the title is cut.
    readonly property real headerNeed: 24 + 12 + resultTitle.implicitWidth + (changeBadge.visible ? changeBadge.implicitWidth : 0)
                                       + 2 * 8 + 11 + 6 + undoLabel.width + 6 + undoHint.width
                                       + copyResultButton.implicitWidth + applyButton.implicitWidth + 5 * 8
    TextMetrics {
        id: undoLabel
        text: "Undo"
        font: QB.look.uiFont(13, Font.Medium)
    }
    TextMetrics {
        id: undoHint
        text: "Ctrl+Z"
        font: QB.systemFont(12)
    }

    Shortcut {
        sequence: "Ctrl+Z"
        enabled: root.visible
        onActivated: root.undo()
    }

    ColumnLayout {
        id: column
        width: parent.width
        spacing: 0

        RowLayout {
            objectName: "resultHeader"
            Layout.fillWidth: true
            Layout.leftMargin: 12
            Layout.rightMargin: 12
            Layout.preferredHeight: 44
            spacing: 8
            QBSymbol {
                symbol: "wand.and.stars"
                size: 12
                color: QB.text2
            }
            // The title and its badge take the room the buttons leave; the
            // title is cut only when that room is too small for it.
            Item {
                id: titleArea
                Layout.fillWidth: true
                Layout.fillHeight: true
                Row {
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 8
                    Text {
                        id: resultTitle
                        objectName: "resultTitle"
                        anchors.verticalCenter: parent.verticalCenter
                        width: Math.max(0, Math.min(implicitWidth, titleArea.width
                                                    - (changeBadge.visible ? changeBadge.implicitWidth + 8 : 0)))
                        text: root.model.title
                        font: QB.look.uiFont(13, Font.DemiBold)
                        color: QB.text
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                    }
                    Rectangle {
                        id: changeBadge
                        objectName: "changeBadge"
                        anchors.verticalCenter: parent.verticalCenter
                        visible: root.model.badge !== ""
                        implicitWidth: badgeText.implicitWidth + 12
                        implicitHeight: 18
                        radius: 9
                        color: root.model.badgeNegative ? QB.redSoft : QB.greenSoft
                        Text {
                            id: badgeText
                            anchors.centerIn: parent
                            text: root.model.badge
                            font: QB.systemFont(11, Font.Medium)
                            color: root.model.badgeNegative ? QB.red : QB.green
                            textFormat: Text.PlainText
                        }
                    }
                }
            }
            QBButton {
                id: undoButton
                objectName: "undoButton"
                kind: QBButton.Ghost
                buttonHeight: 26
                hPadding: 8
                symbol: "arrow.uturn.backward"
                iconSize: 11
                text: "Undo"
                shortcut: root.headerNeed > root.width ? "" : "Ctrl+Z"
                hoverEnabled: true
                QBToolTip {
                    shown: undoButton.hovered
                    text: root.model.undoHelp
                }
                onClicked: root.undo()
            }
            QBButton {
                id: copyResultButton
                objectName: "copyResultButton"
                kind: QBButton.Secondary
                buttonHeight: 26
                hPadding: 10
                text: "Copy result"
                hoverEnabled: true
                QBToolTip {
                    shown: copyResultButton.hovered
                    text: "Copy the result without adding it to history"
                }
                onClicked: root.copyResult()
            }
            QBButton {
                id: applyButton
                objectName: "applyButton"
                // Once applied it steps back from the accent, still legible.
                kind: root.model.applied ? QBButton.Secondary : QBButton.Primary
                buttonHeight: 26
                hPadding: 10
                iconSize: 11
                symbol: root.model.applied ? "checkmark" : ""
                text: root.model.applied ? "Applied" : "Apply"
                enabled: !root.model.applied
                hoverEnabled: true
                QBToolTip {
                    shown: applyButton.hovered
                    text: "Copy the result to the clipboard (saved as a new clip)"
                }
                onClicked: root.apply()
            }
        }
        QBHairline {}
        RowLayout {
            Layout.fillWidth: true
            spacing: 0
            ResultColumn {
                objectName: "beforeColumn"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                Layout.alignment: Qt.AlignVCenter
                title: "Before"
                count: root.model.beforeCount
                accentCount: false
                lines: root.model.beforeLines
                more: root.model.beforeMore
                markColor: QB.redSoft
            }
            QBHairline {
                vertical: true
                Layout.fillHeight: true
            }
            ResultColumn {
                objectName: "afterColumn"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                Layout.alignment: Qt.AlignVCenter
                title: root.model.afterTitle
                count: root.model.afterCount
                accentCount: true
                lines: root.model.afterLines
                more: root.model.afterMore
                markColor: QB.greenSoft
            }
        }
    }

    component ResultColumn: ColumnLayout {
        id: side
        property string title
        property string count
        property bool accentCount
        property TransformLineModel lines
        property bool more
        property color markColor

        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 12
            Layout.rightMargin: 12
            Layout.preferredHeight: 26
            Text {
                text: side.title
                font: QB.systemFont(11, Font.Medium)
                color: QB.text3
                textFormat: Text.PlainText
                elide: Text.ElideRight
                Layout.fillWidth: true
            }
            Text {
                objectName: "lineCount"
                text: side.count
                font: QB.systemFont(11)
                color: side.accentCount ? QB.green : QB.text3
                textFormat: Text.PlainText
            }
        }
        Repeater {
            model: side.lines
            delegate: Rectangle {
                id: line
                required property int number
                required property string lineText
                required property bool marked

                Layout.fillWidth: true
                implicitHeight: 18
                color: marked ? side.markColor : "transparent"
                RowLayout {
                    anchors.fill: parent
                    anchors.leftMargin: 12
                    anchors.rightMargin: 12
                    spacing: 10
                    Text {
                        text: String(line.number)
                        font: QB.monoFont(11)
                        color: QB.text3
                        horizontalAlignment: Text.AlignRight
                        Layout.preferredWidth: 22
                        textFormat: Text.PlainText
                    }
                    Text {
                        readonly property bool dash: line.lineText === "" && line.marked
                        text: dash ? "–" : line.lineText
                        font: QB.monoFont(11)
                        color: dash ? QB.red : QB.text
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        textFormat: Text.PlainText
                        Layout.fillWidth: true
                    }
                }
            }
        }
        Text {
            visible: side.more
            text: "…"
            font: QB.monoFont(11)
            color: QB.text3
            Layout.leftMargin: 12
            Layout.preferredHeight: 16
            textFormat: Text.PlainText
        }
        Item {
            implicitHeight: 8
        }
    }
}
