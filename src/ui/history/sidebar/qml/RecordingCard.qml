import QtQuick
import QtQuick.Layouts
import Quillbox.Design
import Quillbox.History

// Whether capture runs, with its pause button, the retention and how full
// the history is.
Rectangle {
    id: card

    required property SidebarViewModel sidebar

    objectName: "recordingCard"
    implicitWidth: content.implicitWidth + 20
    implicitHeight: content.implicitHeight + 24
    radius: 8
    color: QB.well

    // Put on screen: the pause state as the settings hold it.
    Component.onCompleted: card.sidebar.readPaused()

    ColumnLayout {
        id: content
        anchors.fill: parent
        anchors.leftMargin: 10
        anchors.rightMargin: 10
        anchors.topMargin: 12
        anchors.bottomMargin: 12
        spacing: 8

        RowLayout {
            Layout.fillWidth: true
            spacing: 6
            Rectangle {
                objectName: "statusDot"
                implicitWidth: 7
                implicitHeight: 7
                radius: 3.5
                color: card.sidebar.paused ? QB.text3 : QB.green
            }
            Text {
                objectName: "statusLabel"
                Layout.fillWidth: true
                text: card.sidebar.statusText
                font: QB.systemFont(12, Font.DemiBold)
                color: QB.text
                elide: Text.ElideRight
                textFormat: Text.PlainText
            }
            QBIconButton {
                objectName: "pauseButton"
                symbol: card.sidebar.pauseSymbol
                size: 16
                iconSize: 10
                tint: QB.text2
                help: card.sidebar.pauseTooltip
                onClicked: card.sidebar.togglePause()
            }
        }
        Text {
            objectName: "capacity"
            Layout.fillWidth: true
            text: card.sidebar.capacityText
            font: QB.systemFont(11)
            color: QB.text3
            elide: Text.ElideRight
            textFormat: Text.PlainText
        }
        Rectangle {
            objectName: "usageTrack"
            Layout.fillWidth: true
            implicitHeight: 4
            radius: 2
            color: QB.line
            Rectangle {
                objectName: "usageFill"
                width: parent.width * Math.max(0, Math.min(card.sidebar.usageFraction, 1))
                height: parent.height
                radius: 2
                color: QB.accent
            }
        }
    }
}
