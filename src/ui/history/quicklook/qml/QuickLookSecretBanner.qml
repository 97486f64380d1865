import QtQuick
import QtQuick.Layouts
import Quillbox.Design

// Quick Look's warning over a secret it shows in clear: a yellow band with
// an eye, a bar along its leading edge and what hides the secret again.
Rectangle {
    implicitHeight: banner.implicitHeight + 20
    color: QB.dark ? "#2E281C" : "#FFF1C7"

    RowLayout {
        id: banner
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        anchors.topMargin: 10
        anchors.bottomMargin: 10
        spacing: 10

        Rectangle {
            Layout.preferredWidth: 28
            Layout.preferredHeight: 28
            radius: 14
            color: QB.dark ? "#2E281C" : "#FFF1C7"
            QBSymbol {
                anchors.centerIn: parent
                symbol: "eye.fill"
                size: 14
                color: QB.yellow
            }
        }
        Text {
            Layout.fillWidth: true
            text: "Secret visible here only — press Space to hide again"
            wrapMode: Text.WordWrap
            font: QB.systemFont(12, Font.DemiBold)
            color: QB.text
        }
    }
    Rectangle {
        anchors.left: parent.left
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        width: 4
        color: QB.yellow
    }
    QBHairline {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
    }
}
