import QtQuick
import Quillbox.Design

// "New": marks the Escape string transform and its group.
Rectangle {
    implicitWidth: label.implicitWidth + 10
    implicitHeight: 15
    radius: 4
    color: QB.accentSoft

    Text {
        id: label
        anchors.centerIn: parent
        text: "New"
        font: QB.look.uiFont(9, Font.DemiBold)
        color: QB.accentText
        textFormat: Text.PlainText
    }
}
