import QtQuick
import Quillbox.Design

// The percentage of one recognised line: green over 80 %, else the accent.
Rectangle {
    id: root

    property alias text: label.text
    property bool high: false

    implicitWidth: label.implicitWidth + 10
    implicitHeight: 16
    radius: 4
    color: high ? QB.greenSoft : QB.accentSoft

    Text {
        id: label
        anchors.centerIn: parent
        textFormat: Text.PlainText
        font: QB.systemFont(10, Font.DemiBold)
        color: root.high ? QB.green : QB.accentText
    }
}
