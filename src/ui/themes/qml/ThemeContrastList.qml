pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import Quillbox.Design
import Quillbox.Themes

// Three contrast ratios of the theme being edited, each with its grade;
// the grades wear the colours of the theme in force.
Rectangle {
    id: root

    required property ThemeContrastListModel model

    implicitHeight: rows.implicitHeight + 4
    radius: QB.playful ? 14 : 8
    color: QB.raised
    border.color: QB.line
    border.width: QB.playful ? 1.5 : 1

    Column {
        id: rows
        y: 2
        width: parent.width
        Repeater {
            model: root.model
            Column {
                id: entry
                required property int index
                required property string title
                required property string ratioText
                required property string badge
                required property string symbol
                required property int tone
                width: rows.width
                QBTintColors {
                    id: toneColors
                    tint: entry.tone
                }
                QBGroupDivider {
                    visible: entry.index > 0
                    inset: 10
                }
                RowLayout {
                    x: 10
                    width: parent.width - 20
                    height: 26
                    spacing: 8
                    QBSymbol {
                        symbol: entry.symbol
                        size: 11
                        color: toneColors.fg
                    }
                    Text {
                        Layout.fillWidth: true
                        text: entry.title
                        font: QB.systemFont(12)
                        color: QB.text
                        elide: Text.ElideRight
                        textFormat: Text.PlainText
                    }
                    Text {
                        text: entry.ratioText
                        font: QB.monoFont(12)
                        color: QB.text2
                        textFormat: Text.PlainText
                    }
                    Rectangle {
                        implicitWidth: badgeText.implicitWidth + 10
                        implicitHeight: 16
                        radius: 4
                        color: toneColors.bg
                        Text {
                            id: badgeText
                            anchors.centerIn: parent
                            text: entry.badge
                            font.family: QB.systemFont(9).family
                            font.pixelSize: 9
                            font.bold: true
                            font.letterSpacing: 0.4
                            color: toneColors.fg
                            textFormat: Text.PlainText
                        }
                    }
                }
            }
        }
    }
}
