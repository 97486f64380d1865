pragma ComponentBehavior: Bound

import QtQuick
import Quillbox.Design
import Quillbox.Settings

// The rows of one statistics list: an icon, the title, the count and a thin
// bar whose fill is the row's share of the largest count (83 % at most).
// `kinds` draws content kinds (symbol and tint of the kind), otherwise
// source applications (their icon, tint text3).
Column {
    id: root

    required property UsageBarListModel entries
    property bool kinds: false

    width: parent ? parent.width : implicitWidth
    topPadding: 12
    bottomPadding: 12
    spacing: 10

    Text {
        x: 14
        visible: root.entries.count === 0
        text: "No data yet"
        font: QB.systemFont(12)
        color: QB.text3
        textFormat: Text.PlainText
    }

    Repeater {
        model: root.entries
        Column {
            id: row
            required property string key
            required property string title
            required property string countText
            required property string bundleID
            required property real fraction
            readonly property color tint: root.kinds ? QB.look.kindFg(key) : QB.text3

            x: 14
            width: root.width - 28
            spacing: 5
            Accessible.role: Accessible.StaticText
            Accessible.name: row.title + ": " + row.countText
            Row {
                width: parent.width
                spacing: 8
                Item {
                    id: iconBox
                    anchors.verticalCenter: parent.verticalCenter
                    width: 13
                    height: 13
                    QBSymbol {
                        anchors.centerIn: parent
                        visible: root.kinds
                        symbol: root.kinds ? QB.kindSymbol(row.key) : "app"
                        size: 11
                        color: row.tint
                    }
                    QBAppIcon {
                        anchors.centerIn: parent
                        visible: !root.kinds
                        size: 14
                        bundleID: root.kinds ? "" : row.bundleID
                        fallbackSymbol: "app"
                        fallbackSize: 11
                    }
                }
                Text {
                    objectName: "title"
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - iconBox.width - count.implicitWidth - 16
                    text: row.title
                    font: QB.systemFont(12)
                    color: QB.text
                    elide: Text.ElideRight
                    textFormat: Text.PlainText
                }
                Text {
                    id: count
                    objectName: "count"
                    anchors.verticalCenter: parent.verticalCenter
                    text: row.countText
                    font: QB.systemFont(12, Font.Medium)
                    color: QB.text2
                    textFormat: Text.PlainText
                }
            }
            Rectangle {
                width: parent.width
                height: 3
                radius: 2
                color: QB.field
                Rectangle {
                    objectName: "fill"
                    width: parent.width * 0.83 * row.fraction
                    height: parent.height
                    radius: 2
                    color: row.tint
                }
            }
        }
    }
}
