import QtQuick
import QtQuick.Layouts
import Quillbox.Design
import Quillbox.Settings

// The row of the settings' About page that tells whether and when updates
// were checked, with a button for a check now.
Item {
    id: root

    required property CheckForUpdatesViewModel model

    implicitWidth: layout.implicitWidth + 28
    implicitHeight: layout.implicitHeight + 24

    RowLayout {
        id: layout
        anchors.fill: parent
        anchors.leftMargin: 14
        anchors.rightMargin: 14
        anchors.topMargin: 12
        anchors.bottomMargin: 12
        spacing: 12

        Rectangle {
            objectName: "tile"
            implicitWidth: 32
            implicitHeight: 32
            radius: 8
            color: root.model.upToDate ? QB.greenSoft : QB.field

            QBSymbol {
                anchors.centerIn: parent
                width: 16
                height: 16
                size: 16
                symbol: root.model.symbol
                color: root.model.upToDate ? QB.green : QB.text2
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2

            Text {
                objectName: "title"
                Layout.fillWidth: true
                text: root.model.title
                font: QB.systemFont(13, Font.Medium)
                color: QB.text
                elide: Text.ElideRight
            }
            Text {
                objectName: "subtitle"
                Layout.fillWidth: true
                text: root.model.lastCheckText
                font: QB.systemFont(11)
                color: QB.text3
                elide: Text.ElideRight
            }
        }
        QBButton {
            objectName: "checkButton"
            text: "Check for Updates"
            buttonHeight: 28
            hPadding: 12
            font: QB.systemFont(12, Font.Medium)
            enabled: root.model.canCheckForUpdates
            opacity: enabled ? (pressed ? 0.8 : 1.0) : 0.45
            onClicked: root.model.checkForUpdates()
        }
    }
}
