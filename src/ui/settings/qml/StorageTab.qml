pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Quillbox.Design
import Quillbox.Settings
import Quillbox.SettingsKit

// The Storage page: how full the history is, export and import of the whole
// history as a JSON file, and clearing it.
SettingsPage {
    id: root

    required property SettingsViewModel model
    required property StorageViewModel storage

    title: "Storage"

    Component.onCompleted: storage.active = true
    Component.onDestruction: storage.active = false

    QBGroup {
        title: "Usage"
        Column {
            id: usage
            objectName: "usageCard"
            x: 14
            width: parent.width - 28
            topPadding: 14
            bottomPadding: 14
            spacing: 12

            // Total and limit at the left, retention and "Change" at the
            // right, all on the total's baseline.
            Item {
                width: parent.width
                height: total.height
                Text {
                    id: total
                    objectName: "total"
                    text: root.storage.itemCountText
                    font: {
                        const f = QB.look.uiFont(22, Font.Bold)
                        f.letterSpacing = -0.3
                        return f
                    }
                    color: QB.text
                    textFormat: Text.PlainText
                }
                Text {
                    objectName: "limit"
                    anchors.left: total.right
                    anchors.leftMargin: 6
                    anchors.baseline: total.baseline
                    text: root.storage.limitText
                    font: QB.systemFont(13)
                    color: QB.text2
                    textFormat: Text.PlainText
                }
                Text {
                    objectName: "change"
                    id: changeText
                    anchors.right: chevron.left
                    anchors.rightMargin: 2
                    anchors.baseline: total.baseline
                    text: "Change"
                    font: QB.look.uiFont(12, Font.Medium)
                    color: QB.accentText
                    textFormat: Text.PlainText
                }
                QBSymbol {
                    id: chevron
                    anchors.right: parent.right
                    anchors.verticalCenter: changeText.verticalCenter
                    symbol: "chevron.right"
                    size: 9
                    color: QB.accentText
                }
                MouseArea {
                    id: changeRetention
                    objectName: "changeRetention"
                    x: changeText.x
                    y: changeText.y
                    width: chevron.x + chevron.width - changeText.x
                    height: changeText.height
                    cursorShape: Qt.PointingHandCursor
                    activeFocusOnTab: true
                    Accessible.role: Accessible.Button
                    Accessible.name: changeText.text
                    Keys.onSpacePressed: root.storage.changeRetention()
                    Accessible.onPressAction: root.storage.changeRetention()
                    Keys.onReturnPressed: root.storage.changeRetention()
                    Keys.onEnterPressed: root.storage.changeRetention()
                    onClicked: root.storage.changeRetention()
                    QBFocusRing {
                        shown: changeRetention.activeFocus
                        radius: 4 + inset
                    }
                }
                Text {
                    objectName: "retention"
                    anchors.right: changeText.left
                    anchors.rightMargin: 6
                    anchors.baseline: total.baseline
                    text: root.storage.retentionText
                    font: QB.systemFont(12)
                    color: QB.text3
                    textFormat: Text.PlainText
                }
            }

            Item {
                id: bar
                objectName: "usageBar"
                width: parent.width
                height: 8
                // The segments' share of the width, less the 1-point gaps.
                readonly property real segmentWidth: Math.max(width - root.storage.kinds.count, 0)
                Rectangle {
                    anchors.fill: parent
                    radius: 4
                    color: QB.field
                }
                Row {
                    anchors.fill: parent
                    spacing: 1
                    Repeater {
                        model: root.storage.kinds
                        // A window onto a bar-wide rounded shape, so that only
                        // the bar's own ends are rounded.
                        Item {
                            id: segment
                            required property string key
                            required property real fraction
                            required property bool muted
                            width: bar.segmentWidth * fraction
                            height: bar.height
                            clip: true
                            Rectangle {
                                x: -segment.x
                                width: bar.width
                                height: bar.height
                                radius: 4
                                color: segment.muted ? QB.text3 : QB.look.kindFg(segment.key)
                            }
                        }
                    }
                }
            }

            Flow {
                objectName: "legend"
                width: parent.width
                spacing: 14
                Repeater {
                    model: root.storage.kinds
                    Row {
                        id: legendEntry
                        required property string key
                        required property string title
                        required property string countText
                        required property bool muted
                        spacing: 5
                        Rectangle {
                            anchors.verticalCenter: parent.verticalCenter
                            width: 7
                            height: 7
                            radius: 3.5
                            color: legendEntry.muted ? QB.text3 : QB.look.kindFg(legendEntry.key)
                        }
                        Text {
                            text: legendEntry.title + " " + legendEntry.countText
                            font: QB.systemFont(11)
                            color: QB.text2
                            textFormat: Text.PlainText
                        }
                    }
                }
                Text {
                    visible: root.storage.empty
                    text: "History is empty"
                    font: QB.systemFont(11)
                    color: QB.text3
                    textFormat: Text.PlainText
                }
            }
        }
    }

    QBGroup {
        title: "Export and import"
        QBRow {
            title: "Export history"
            subtitle: root.storage.exportSubtitle
            QBSmallButton {
                objectName: "exportButton"
                symbol: "square.and.arrow.up"
                text: "Export…"
                enabled: root.storage.canExport && !root.storage.busy
                onClicked: root.storage.exportHistory()
            }
        }
        QBGroupDivider { inset: 14 }
        QBRow {
            title: "Import history"
            subtitle: "Adds items from a Quillbox JSON export to this computer."
            QBSmallButton {
                objectName: "importButton"
                symbol: "square.and.arrow.down"
                text: "Import…"
                enabled: root.storage.canImport && !root.storage.busy
                onClicked: root.storage.importHistory()
            }
        }
        QBGroupDivider {
            inset: 14
            visible: root.storage.busy
        }
        Item {
            objectName: "progress"
            visible: root.storage.busy
            width: parent.width
            implicitHeight: visible ? 36 : 0
            Row {
                x: 14
                anchors.verticalCenter: parent.verticalCenter
                spacing: 8
                QBSpinner {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 16
                    height: 16
                    running: root.storage.busy
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.storage.busyText
                    font: QB.systemFont(11)
                    color: QB.text2
                    textFormat: Text.PlainText
                }
            }
        }
        QBGroupDivider {
            inset: 14
            visible: root.storage.lastExportFileName !== ""
        }
        Item {
            objectName: "lastExport"
            visible: root.storage.lastExportFileName !== ""
            width: parent.width
            implicitHeight: visible ? strip.implicitHeight + 18 + 1 : 0
            // Square on top, rounded at the foot like the group's box.
            Item {
                x: 1
                width: parent.width - 2
                height: parent.height - 1
                clip: true
                Rectangle {
                    readonly property real cornerRadius: QB.playful ? 16 : 10
                    y: -cornerRadius
                    width: parent.width
                    height: parent.height + cornerRadius
                    radius: cornerRadius
                    color: QB.content
                }
                Row {
                    id: strip
                    x: 13
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - 26
                    spacing: 6
                    QBSymbol {
                        id: check
                        anchors.verticalCenter: parent.verticalCenter
                        symbol: "checkmark.circle.fill"
                        size: 12
                        color: QB.green
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        width: strip.width - check.width - strip.spacing
                        text: root.storage.lastExportText
                        font: QB.systemFont(11)
                        color: QB.text2
                        elide: Text.ElideMiddle
                        textFormat: Text.PlainText
                    }
                }
            }
        }
    }

    QBGroup {
        title: "Danger zone"
        QBRow {
            title: "Clear all history"
            subtitle: root.storage.clearSubtitle
            QBSmallButton {
                objectName: "clearButton"
                text: "Clear history…"
                destructive: true
                enabled: root.storage.canClear && !root.storage.busy
                onClicked: root.storage.showClearAlert = true
            }
        }
    }

    QBAlert {
        objectName: "clearAlert"
        parent: T.Overlay.overlay
        visible: root.storage.showClearAlert
        title: "Clear All History?"
        message: "This will permanently delete all clipboard history items. This action cannot be undone."
        cancelText: "Cancel"
        confirmText: "Clear"
        destructive: true
        onCancelled: root.storage.showClearAlert = false
        onAccepted: root.storage.confirmClear()
    }

    QBAlert {
        objectName: "resultAlert"
        parent: T.Overlay.overlay
        visible: root.storage.showResult
        title: root.storage.resultTitle
        message: root.storage.resultMessage
        cancelText: "OK"
        onCancelled: root.storage.showResult = false
    }
}
