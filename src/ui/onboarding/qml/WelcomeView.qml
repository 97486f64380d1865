pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Quillbox.Design
import Quillbox.Kit
import Quillbox.Onboarding

// The onboarding window, 800 x 540: the steps in a sidebar, then the step on
// screen with its title, text, card and footer. Return presses the focused
// button, else the footer's primary button; Tab moves between the buttons.
Item {
    id: root

    required property ViewHost host
    required property WelcomeViewModel model

    implicitWidth: 800
    implicitHeight: 540

    Binding {
        target: root.model
        property: "hostWindow"
        value: root.Window.window
    }

    // A button the keyboard moved to (ringed) takes Return itself.
    Shortcut {
        sequences: ["Return", "Enter"]
        enabled: {
            const control = root.Window.activeFocusItem as T.Control
            return !control || !control.visualFocus
        }
        onActivated: root.model.primaryAction()
    }

    Rectangle {
        anchors.fill: parent
        color: QB.win
    }

    // ---- sidebar ----
    Rectangle {
        id: sidebar
        objectName: "sidebar"
        width: 236
        height: parent.height
        color: QB.side

        Column {
            x: 14
            y: 16
            width: parent.width - 28
            spacing: 4

            Item {
                objectName: "brand"
                width: parent.width
                height: header.height + 16
                Row {
                    id: header
                    x: 10
                    spacing: 10
                    QuillboxLogoView {
                        anchors.verticalCenter: parent.verticalCenter
                        size: 30
                        cornerRadius: 8
                    }
                    Column {
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 1
                        Text {
                            text: "Quillbox"
                            font: QB.look.uiFont(14, Font.Bold)
                            color: QB.text
                        }
                        Text {
                            text: "Setup"
                            font: QB.systemFont(11)
                            color: QB.text3
                        }
                    }
                }
            }

            Repeater {
                model: root.model.stepTitles
                StepRow {
                    required property string modelData
                    objectName: "step" + index
                    width: parent.width
                    title: modelData
                    currentPage: root.model.currentPage
                }
            }
        }

        Text {
            x: 14
            width: parent.width - 28
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 20
            text: "Takes about 30 seconds. Everything stays on this computer."
            font: QB.systemFont(11)
            color: QB.text3
            wrapMode: Text.Wrap
        }
    }

    QBHairline {
        x: sidebar.width
        vertical: true
        height: parent.height
    }

    // ---- the step ----
    Item {
        id: content
        x: sidebar.width + 1
        width: parent.width - x
        height: parent.height

        Column {
            id: step
            x: 48
            y: 28
            width: parent.width - 96

            Connections {
                target: root.model
                function onCurrentPageChanged() { stepIn.restart() }
            }
            NumberAnimation {
                id: stepIn
                target: step
                property: "opacity"
                from: 0
                to: 1
                duration: 200
                easing.type: Easing.InOutQuad
            }

            Text {
                objectName: "stepLabel"
                text: root.model.stepLabel
                font: QB.look.uiFont(12, Font.DemiBold)
                color: QB.accentText
            }
            Item { width: 1; height: 10 }
            Text {
                objectName: "pageTitle"
                width: parent.width
                text: root.model.pageTitle
                font: {
                    const f = QB.look.uiFont(24, Font.Bold)
                    f.letterSpacing = -0.4
                    return f
                }
                color: QB.text
                wrapMode: Text.Wrap
            }
            Item { width: 1; height: 10 }
            Text {
                objectName: "pageBody"
                width: Math.min(460, parent.width)
                text: root.model.pageBody
                font: QB.systemFont(13)
                color: QB.text2
                lineHeightMode: Text.FixedHeight
                lineHeight: bodyMetrics.height + 4
                FontMetrics {
                    id: bodyMetrics
                    font: QB.systemFont(13)
                }
                wrapMode: Text.Wrap
            }
            Loader {
                id: pageBlock
                objectName: "pageBlock"
                width: parent.width

                readonly property int page: root.model.currentPage
                onPageChanged: load()
                Component.onCompleted: load()

                // Each step's block is made anew when the step comes on screen.
                function load() {
                    const files = ["WelcomePage.qml", "ShortcutPage.qml", "PermissionsPage.qml", "ReadyPage.qml"]
                    setSource(Qt.resolvedUrl(files[page]), {"model": root.model})
                }
            }
        }

        // ---- footer ----
        RowLayout {
            objectName: "footer"
            x: 48
            width: parent.width - 96
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 28
            spacing: 8

            FooterButton {
                objectName: "secondary"
                visible: root.model.secondaryTitle !== ""
                // Gone from the step with the keys: they go on to the primary button.
                onVisibleChanged: if (!visible && activeFocus) primary.forceActiveFocus(Qt.TabFocusReason)
                kind: QBButton.Ghost
                hPadding: 12
                text: root.model.secondaryTitle
                onClicked: root.model.secondaryAction()
            }
            Item { Layout.fillWidth: true }
            FooterButton {
                objectName: "back"
                visible: root.model.showsBack
                onVisibleChanged: if (!visible && activeFocus) primary.forceActiveFocus(Qt.TabFocusReason)
                kind: QBButton.Secondary
                hPadding: 12
                text: "Back"
                onClicked: root.model.back()
            }
            FooterButton {
                id: primary
                objectName: "primary"
                kind: QBButton.Primary
                hPadding: root.model.primaryPadding
                text: root.model.primaryTitle
                symbol: root.model.primarySymbol
                shortcut: root.model.primaryHint
                onClicked: root.model.primaryAction()
            }
        }
    }
}
