import QtQuick
import QtQuick.Layouts
import Quillbox.Design
import Quillbox.Settings
import Quillbox.SettingsKit

// The Statistics page: three figures, the last seven days as columns, and
// the top source applications beside the content kinds.
SettingsPage {
    id: root

    required property SettingsViewModel model
    required property StatisticsViewModel statistics

    title: "Statistics"

    Component.onCompleted: statistics.active = true
    Component.onDestruction: statistics.active = false

    component Tile: Column {
        id: tile
        required property string figure
        required property string caption
        Layout.fillWidth: true
        Layout.preferredWidth: 1
        leftPadding: 14
        rightPadding: 14
        spacing: 2
        // Read as one: "Items in history: 1,234".
        Accessible.role: Accessible.StaticText
        Accessible.name: tile.caption + ": " + tile.figure
        Text {
            objectName: "figure"
            text: tile.figure
            font: {
                const f = QB.look.uiFont(22, Font.Bold)
                f.letterSpacing = -0.3
                return f
            }
            color: QB.text
            textFormat: Text.PlainText
        }
        Text {
            text: tile.caption
            font: QB.systemFont(12)
            color: QB.text2
            textFormat: Text.PlainText
        }
    }

    Column {
        width: parent.width
        spacing: 14

        Rectangle {
            objectName: "tiles"
            width: parent.width
            implicitHeight: tiles.implicitHeight + 28
            radius: QB.playful ? 16 : 10
            color: QB.raised
            border.color: QB.line
            border.width: 1
            RowLayout {
                id: tiles
                y: 14
                width: parent.width
                spacing: 0
                Tile { figure: root.statistics.totalText; caption: "Items in history" }
                Rectangle { implicitWidth: 1; implicitHeight: 40; color: QB.line }
                Tile { figure: root.statistics.todayText; caption: "Copied today" }
                Rectangle { implicitWidth: 1; implicitHeight: 40; color: QB.line }
                Tile { figure: root.statistics.weekText; caption: "This week" }
            }
        }

        QBGroup {
            title: "Copies per day"
            trailing: Component {
                Text {
                    text: "Last 7 days"
                    font: QB.systemFont(11)
                    color: QB.text3
                    textFormat: Text.PlainText
                }
            }
            StatisticsChart {
                days: root.statistics.days
            }
        }

        RowLayout {
            width: parent.width
            spacing: 14
            QBGroup {
                Layout.alignment: Qt.AlignTop
                Layout.preferredWidth: 1
                title: "Top source apps"
                StatisticsBarList {
                    objectName: "topApps"
                    entries: root.statistics.apps
                }
            }
            QBGroup {
                Layout.alignment: Qt.AlignTop
                Layout.preferredWidth: 1
                title: "Content types"
                StatisticsBarList {
                    objectName: "contentTypes"
                    entries: root.statistics.kinds
                    kinds: true
                }
            }
        }
    }
}
