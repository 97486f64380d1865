pragma ComponentBehavior: Bound

import QtQuick
import Quillbox.Design
import Quillbox.Settings

// The seven day columns of the statistics page over a baseline: each day's
// count above its bar (today in the accent) and its label below.
Item {
    id: root
    objectName: "chart"

    required property DailyCountListModel days

    width: parent ? parent.width : implicitWidth
    implicitHeight: 14 + 150 + 1 + 10
    Row {
        id: columns
        x: 14
        y: 14
        width: parent.width - 28
        height: 150
        spacing: 8
        Repeater {
            model: root.days
            Item {
                id: day
                required property string label
                required property int count
                required property bool isToday
                required property real barHeight
                width: (columns.width - 6 * columns.spacing) / 7
                Accessible.role: Accessible.StaticText
                Accessible.name: day.label + ": " + day.count
                height: columns.height
                Column {
                    anchors.bottom: parent.bottom
                    width: parent.width
                    spacing: 4
                    Text {
                        objectName: "dayCount"
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: String(day.count)
                        font: QB.systemFont(11, day.isToday ? Font.DemiBold : Font.Normal)
                        color: day.isToday ? QB.accentText : QB.text3
                        textFormat: Text.PlainText
                    }
                    // Rounded on top only: the lower corners hide below the window.
                    Item {
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: 36
                        height: day.barHeight
                        clip: true
                        Rectangle {
                            objectName: "bar"
                            width: parent.width
                            height: parent.height + 4
                            radius: 4
                            color: day.isToday ? QB.accent : QB.line2
                        }
                    }
                    Text {
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: day.label
                        font: QB.systemFont(11, day.isToday ? Font.DemiBold : Font.Normal)
                        color: day.isToday ? QB.text : QB.text2
                        textFormat: Text.PlainText
                    }
                }
            }
        }
    }
    Rectangle {
        x: 14
        y: columns.y + columns.height
        width: parent.width - 28
        height: 1
        color: QB.line
    }
}
