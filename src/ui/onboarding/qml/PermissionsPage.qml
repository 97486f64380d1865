import QtQuick
import QtQuick.Layouts
import Quillbox.Design
import Quillbox.Onboarding

// The pasting step's block: what Quillbox uses in this session, each with a
// drawn switch that shows whether it is there, then whether pasting works
// and where the history is kept.
Column {
    id: root

    required property WelcomeViewModel model

    Item { width: 1; height: 24 }
    OnboardingCard {
        width: root.width
        padding: 8
        Column {
            width: parent.width
            spacing: 2

            Item {
                width: parent.width
                height: listTitle.implicitHeight + 12
                Text {
                    id: listTitle
                    x: 12
                    y: 4
                    text: "This session  ›  What Quillbox uses"
                    font: QB.systemFont(11, Font.Medium)
                    color: QB.text3
                }
            }
            AccessRow {
                objectName: "pasteRow"
                width: parent.width
                title: "Clipboard and Ctrl+V through X11"
                isOn: root.model.accessibilityGranted
                highlighted: true
            }
            AccessRow {
                objectName: "pagesRow"
                width: parent.width
                symbol: "globe"
                title: "Web pages through the accessibility bus"
                isOn: root.model.browserPagesAvailable
            }
        }
    }
    Item { width: 1; height: 14 }
    RowLayout {
        objectName: "statusLine"
        width: root.width
        spacing: 8
        QBSymbol {
            Layout.alignment: Qt.AlignTop
            Layout.preferredWidth: 14
            Layout.preferredHeight: 14
            symbol: root.model.accessibilityGranted ? "checkmark.circle.fill" : "exclamationmark.triangle"
            size: 14
            color: root.model.accessibilityGranted ? QB.green : QB.orange
        }
        Text {
            objectName: "statusText"
            Layout.fillWidth: true
            text: root.model.accessibilityGranted
                  ? "Pasting works in this session. You’re good to go."
                  : "Pasting needs an X11 session, or XWayland under Wayland. This page continues on its own once it works."
            font: QB.systemFont(12)
            color: QB.text2
            wrapMode: Text.Wrap
        }
    }
    Item { width: 1; height: 8 }
    RowLayout {
        width: root.width
        spacing: 8
        QBSymbol {
            Layout.alignment: Qt.AlignTop
            Layout.preferredWidth: 14
            Layout.preferredHeight: 14
            symbol: "internaldrive"
            size: 14
            color: QB.text3
        }
        Text {
            objectName: "storeText"
            Layout.fillWidth: true
            text: "Your history stays on this computer, in " + root.model.storePath
            font: QB.systemFont(12)
            color: QB.text2
            wrapMode: Text.WrapAtWordBoundaryOrAnywhere
            textFormat: Text.PlainText
        }
    }
}
