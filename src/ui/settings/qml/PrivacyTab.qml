pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Templates as T
import Quillbox.Design
import Quillbox.Settings
import Quillbox.SettingsKit

// The Privacy page: what is recorded at all, the ignored applications and
// text recognition in images.
SettingsPage {
    id: root

    required property SettingsViewModel model

    title: "Privacy"

    QBGroup {
        title: "Recording"
        QBRow {
            title: "Pause recording"
            subtitle: "Stops saving new copies until you turn it back on. Also in the tray."
            SettingsSwitch {
                objectName: "monitoringPaused"
                isOn: root.model.settings.monitoringPaused
                onToggled: value => root.model.settings.monitoringPaused = value
            }
        }
        QBGroupDivider { inset: 14 }
        QBRow {
            title: "Don’t save images"
            subtitle: "Screenshots and copied images are skipped."
            SettingsSwitch {
                isOn: root.model.settings.disableImageCopy
                onToggled: value => root.model.settings.disableImageCopy = value
            }
        }
        QBGroupDivider { inset: 14 }
        QBRow {
            title: "Skip items larger than 1 MB"
            subtitle: "Large files and images are not saved to history."
            SettingsSwitch {
                isOn: root.model.settings.skipLargeItems
                onToggled: value => root.model.settings.skipLargeItems = value
            }
        }
        QBGroupDivider { inset: 14 }
        QBRow {
            title: "Source website from browsers"
            subtitle: root.model.browserAccessSubtitle
            QBButton {
                objectName: "allowBrowsers"
                text: "Check"
                kind: QBButton.Secondary
                buttonHeight: 28
                hPadding: 12
                enabled: !root.model.requestingBrowserAccess
                onClicked: root.model.requestBrowserAccess()
            }
        }
    }

    // Stops ignoring the app of row `at`; with the keys on its button they
    // go on to the next app's (else the one before, else "Add application…").
    function stopIgnoring(at: int, bundleID: string, keys: bool) {
        const next = ignoredRows.itemAt(at + 1 < ignoredRows.count ? at + 1 : at - 1)
        const nextRow = next ? next.children[0] as IgnoredAppRow : null
        root.model.removeIgnoredApp(bundleID)
        if (!keys)
            return
        if (nextRow)
            nextRow.focusButton()
        else
            addButton.forceActiveFocus(Qt.TabFocusReason)
    }
    // One ignored app and the line under it.
    component IgnoredEntry: Column {
        id: entry
        required property int index
        required property string bundleID
        required property string name
        width: parent ? parent.width : implicitWidth
        IgnoredAppRow {
            id: appRow
            bundleID: entry.bundleID
            name: entry.name
            onRemove: root.stopIgnoring(entry.index, entry.bundleID, appRow.buttonFocused)
        }
        QBGroupDivider { inset: 14 }
    }

    QBGroup {
        objectName: "ignoredApps"
        title: "Ignored apps"
        Repeater {
            id: ignoredRows
            model: root.model.ignoredApps
            IgnoredEntry {}
        }
        Item {
            id: addButton
            objectName: "addApplication"
            width: parent.width
            implicitHeight: addLabel.implicitHeight + 22
            activeFocusOnTab: true
            Accessible.role: Accessible.Button
            Accessible.name: addText.text
            Keys.onSpacePressed: appChooser.open()
            Accessible.onPressAction: appChooser.open()
            Keys.onReturnPressed: appChooser.open()
            Keys.onEnterPressed: appChooser.open()
            QBFocusRing {
                shown: addButton.activeFocus
                inset: -2
            }
            Row {
                id: addLabel
                x: 14
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - 28
                spacing: 6
                QBSymbol {
                    id: plus
                    anchors.verticalCenter: parent.verticalCenter
                    symbol: "plus"
                    size: 12
                    color: QB.accentText
                }
                Text {
                    id: addText
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Add application…"
                    font: QB.systemFont(13, Font.Medium)
                    color: QB.accentText
                    textFormat: Text.PlainText
                }
                Item {
                    width: Math.max(0, addLabel.width - plus.width - addText.implicitWidth - pickText.implicitWidth
                                    - 3 * addLabel.spacing)
                    height: 1
                }
                Text {
                    id: pickText
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Pick from installed applications"
                    font: QB.systemFont(11)
                    color: QB.text3
                    textFormat: Text.PlainText
                }
            }
            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: appChooser.open()
            }
        }
    }
    QBAppChooser {
        id: appChooser
        objectName: "appChooser"
        parent: T.Overlay.overlay
        heading: "Add application"
        apps: root.model.installedApps
        onChosen: bundleID => root.model.addIgnoredApp(bundleID)
    }
    SettingsFootnote {
        text: "Copies made in these apps are never recorded, so passwords and private messages stay out of your history."
    }

    QBGroup {
        title: "Text recognition"
        QBRow {
            title: "Recognize text in images"
            subtitle: "Makes screenshots searchable. Runs on this computer."
            SettingsSwitch {
                isOn: root.model.settings.autoOCREnabled
                onToggled: value => root.model.settings.autoOCREnabled = value
            }
        }
        QBGroupDivider { inset: 14 }
        QBRow {
            title: "Accuracy and language"
            Row {
                spacing: 16
                QBSegmented {
                    anchors.verticalCenter: parent.verticalCenter
                    label: "Accuracy"
                    options: [["fast", "Fast"], ["accurate", "Accurate"]]
                    selection: root.model.settings.ocrAccuracy
                    onActivated: value => root.model.settings.ocrAccuracy = value
                }
                SettingsPopup {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 140
                    height: 28
                    objectName: "ocrLanguage"
                    label: "Language"
                    options: root.model.ocrLanguages
                    selection: root.model.settings.ocrLanguage
                    onActivated: value => root.model.settings.ocrLanguage = value
                }
            }
        }
        QBGroupDivider { inset: 14 }
        QBRow {
            title: "Existing images"
            subtitle: "Recognize text in images already in your history."
            QBSmallButton {
                objectName: "processAll"
                text: "Process All"
                enabled: root.model.canProcessAllImages
                onClicked: root.model.processAllImages()
            }
        }
    }
}
