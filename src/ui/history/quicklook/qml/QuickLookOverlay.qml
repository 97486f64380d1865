pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import Quillbox.Design
import Quillbox.History

// Quick Look of the selected clip over the whole window: a card with a
// header, the secret banner when a masked secret is shown in clear, the clip
// (image, file, colour, or its text with line numbers and colouring) and a
// footer naming the window's keys. Space or Escape close it (the window's
// keys), as do the close button and a click beside the card: they ask the
// window to close it (`closeRequested`).
Item {
    id: root

    required property QuickLookViewModel look

    signal closeRequested()

    onLookChanged: content.load()

    function close() {
        root.closeRequested()
    }

    // Backdrop: a click on it closes.
    Rectangle {
        anchors.fill: parent
        radius: QB.playful ? 20 : 12
        color: Qt.rgba(29 / 255, 28 / 255, 26 / 255, 0.45)
        MouseArea {
            anchors.fill: parent
            onClicked: root.close()
        }
    }

    Rectangle {
        id: card
        objectName: "quickLookCard"
        anchors.centerIn: parent
        width: 700
        height: 500
        radius: QB.playful ? 20 : 12
        color: QB.raised
        clip: true

        // Clicks on the card stay on it.
        MouseArea {
            anchors.fill: parent
        }

        ColumnLayout {
            anchors.fill: parent
            spacing: 0

            // Header: its fill rounds with the card's top corners.
            Item {
                Layout.fillWidth: true
                implicitHeight: header.implicitHeight + 24
                clip: true

                Rectangle {
                    width: parent.width
                    height: parent.height + card.radius
                    radius: card.radius
                    color: QB.win
                }

                RowLayout {
                    id: header
                    anchors.fill: parent
                    anchors.leftMargin: 16
                    anchors.rightMargin: 12
                    anchors.topMargin: 12
                    anchors.bottomMargin: 12
                    spacing: 10

                    QBTypeTile {
                        kind: root.look.kind
                        size: 26
                        iconSize: 13
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 1
                        Text {
                            objectName: "quickLookTitle"
                            Layout.fillWidth: true
                            text: root.look.headerTitle
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            font: QB.playful ? QB.fredoka(14, Font.DemiBold) : QB.systemFont(14, Font.DemiBold)
                            color: QB.text
                        }
                        Text {
                            objectName: "quickLookSubtitle"
                            Layout.fillWidth: true
                            text: root.look.headerSubtitle
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            font: QB.systemFont(11)
                            color: QB.text2
                        }
                    }
                    Text {
                        objectName: "quickLookMeta"
                        Layout.leftMargin: 12
                        text: root.look.metaText
                        textFormat: Text.PlainText
                        font: QB.systemFont(11)
                        color: QB.text3
                    }
                    QBIconButton {
                        objectName: "quickLookClose"
                        symbol: "xmark"
                        size: 28
                        iconSize: 13
                        help: "Close"
                        onClicked: root.close()
                    }
                }
                QBHairline {
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                }
            }

            QuickLookSecretBanner {
                objectName: "secretBanner"
                Layout.fillWidth: true
                visible: root.look.showsSecret
            }

            // The clip, in the view of its kind; images, files and colours
            // sit 20 inside the card.
            Loader {
                id: content
                objectName: "quickLookContent"
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.margins: view === "QuickLookPicture.qml" || view === "QuickLookFile.qml"
                                || view === "QuickLookColor.qml" ? 20 : 0
                readonly property string view: {
                    switch (root.look.contentView) {
                    case HistoryStates.ImageContent: return "QuickLookPicture.qml"
                    case HistoryStates.FileContent: return "QuickLookFile.qml"
                    case HistoryStates.ColorContent: return "QuickLookColor.qml"
                    case HistoryStates.RevealedContent: return "QuickLookRevealed.qml"
                    case HistoryStates.TextContent: return "QuickLookLinesView.qml"
                    default: return ""
                    }
                }
                function load() {
                    if (view === "")
                        source = ""
                    else
                        setSource(Qt.resolvedUrl(view), {look: root.look})
                }
                onViewChanged: load()
                Component.onCompleted: load()
            }

            QuickLookFooter {
                Layout.fillWidth: true
                closeLabel: root.look.closeLabel
                cornerRadius: card.radius
            }
        }

        // The card's edge, over its content.
        Rectangle {
            anchors.fill: parent
            radius: card.radius
            color: "transparent"
            border.width: 1
            border.color: QB.line2
        }
    }
}
