import QtQuick
import Quillbox.Design
import Quillbox.Settings
import Quillbox.SettingsKit

// The About page: who the program is, its updates, the welcome tour and the
// reset of every setting, and the notice of the year.
SettingsPage {
    id: root

    required property SettingsViewModel model

    title: "About"

    Rectangle {
        objectName: "identityCard"
        width: parent.width
        implicitHeight: identity.implicitHeight + 32
        radius: QB.playful ? 16 : 10
        color: QB.raised
        border.color: QB.line
        border.width: 1

        Row {
            id: identity
            x: 16
            anchors.verticalCenter: parent.verticalCenter
            spacing: 14
            QuillboxLogoView {
                anchors.verticalCenter: parent.verticalCenter
                size: 56
                cornerRadius: 13
            }
            Column {
                anchors.verticalCenter: parent.verticalCenter
                spacing: 3
                Text {
                    text: "Quillbox"
                    font: {
                        const f = QB.look.uiFont(17, Font.Bold)
                        f.letterSpacing = -0.2
                        return f
                    }
                    color: QB.text
                    textFormat: Text.PlainText
                }
                Text {
                    text: "Clipboard history for Linux"
                    font: QB.systemFont(12)
                    color: QB.text2
                    textFormat: Text.PlainText
                }
                TextEdit {
                    objectName: "versionLine"
                    readOnly: true
                    selectByMouse: true
                    textFormat: TextEdit.RichText
                    selectionColor: QB.accentSoft
                    selectedTextColor: QB.text
                    font: QB.monoFont(11, Font.Medium)
                    color: QB.text2
                    text: "Version " + root.model.appVersion + " <span style=\"color:" + QB.text3 + "\">&nbsp;·&nbsp;</span> "
                          + "Build " + root.model.appBuild
                }
            }
        }
    }

    QBGroup {
        title: "Software update"
        SoftwareUpdateStatusRow {
            width: parent.width
            model: root.model.updates
        }
        QBGroupDivider { inset: 14 }
        Item {
            width: parent.width
            implicitHeight: info.implicitHeight + 20
            Row {
                id: info
                x: 14
                y: 10
                width: parent.width - 28
                spacing: 8
                QBSymbol {
                    id: infoSymbol
                    symbol: "info.circle"
                    size: 12
                    color: QB.text3
                }
                Text {
                    width: info.width - infoSymbol.width - info.spacing
                    text: "Quillbox only tells you when a newer version is out; it never downloads or installs anything. Updates are installed with your package manager."
                    font: QB.systemFont(11)
                    color: QB.text3
                    wrapMode: Text.Wrap
                    textFormat: Text.PlainText
                }
            }
        }
    }

    QBGroup {
        title: "Help"
        QBRow {
            title: "Welcome tour"
            subtitle: "Replays the shortcut and pasting setup."
            QBSmallButton {
                objectName: "showWelcome"
                text: "Show Welcome"
                enabled: root.model.canShowWelcome
                onClicked: root.model.showWelcome()
            }
        }
        QBGroupDivider { inset: 14 }
        QBRow {
            title: "Reset settings"
            subtitle: "Restores shortcuts, theme, privacy and retention options. History is kept."
            QBSmallButton {
                objectName: "resetToDefaults"
                text: "Reset to Defaults…"
                destructive: true
                onClicked: root.model.showResetAlert = true
            }
        }
    }

    Text {
        objectName: "notice"
        width: parent.width
        text: root.model.copyrightNotice
        font: QB.systemFont(11)
        color: QB.text3
        horizontalAlignment: Text.AlignHCenter
        textFormat: Text.PlainText
    }
}
