import QtQuick
import QtQuick.Layouts
import Quillbox.Design
import Quillbox.Rules

// In place of the list while no rule is stored: what rules do, one click to
// the password rule, or a rule from scratch.
Rectangle {
    id: root

    required property RulesSettingsViewModel pane

    objectName: "emptyState"
    implicitHeight: column.implicitHeight + 56
    radius: QB.playful ? 16 : 10
    color: QB.raised
    border.color: QB.line
    border.width: 1

    ColumnLayout {
        id: column
        x: 40
        y: 28
        width: root.width - 80
        spacing: 12

        Rectangle {
            Layout.alignment: Qt.AlignHCenter
            implicitWidth: 40
            implicitHeight: 40
            radius: 10
            color: QB.accentSoft
            QBSymbol {
                anchors.centerIn: parent
                symbol: "point.bottomleft.forward.to.point.topright.scurvepath"
                size: 19
                color: QB.accentText
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 4
            Text {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: "Let Quillbox sort new copies for you"
                textFormat: Text.PlainText
                font: QB.look.uiFont(15, Font.Bold)
                color: QB.text
                wrapMode: Text.Wrap
            }
            Text {
                Layout.alignment: Qt.AlignHCenter
                Layout.preferredWidth: Math.min(380, column.width)
                horizontalAlignment: Text.AlignHCenter
                text: "A rule watches every copy and acts on it: tag a password, expire a 2FA code, hide an API key from the list."
                textFormat: Text.PlainText
                font: QB.systemFont(12)
                color: QB.text2
                wrapMode: Text.Wrap
                lineHeightMode: Text.FixedHeight
                lineHeight: fontMetrics.height + 2
                FontMetrics {
                    id: fontMetrics
                    font: QB.systemFont(12)
                }
            }
        }
        RowLayout {
            Layout.alignment: Qt.AlignHCenter
            spacing: 8
            QBSmallButton {
                objectName: "addPasswordRule"
                Accessible.name: "Add Password rule"
                primary: true
                onClicked: root.pane.addPreset("password")
                contentItem: RowLayout {
                    spacing: 6
                    RuleGlyphView {
                        glyph: "password"
                        size: 13
                        color: QB.onAccent
                    }
                    Text {
                        text: "Add Password rule"
                        textFormat: Text.PlainText
                        font: QB.systemFont(12, Font.Medium)
                        color: QB.onAccent
                    }
                }
            }
            QBSmallButton {
                objectName: "buildFromScratch"
                text: "Build from scratch"
                onClicked: root.pane.addRule()
            }
        }
    }
}
