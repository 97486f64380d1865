import QtQuick
import Quillbox.Design

// A small settings button with an optional symbol before its title, drawn in
// red when its action is destructive.
SettingsSmallButton {
    id: control

    // A system symbol's name; none when empty.
    property string symbol
    property bool destructive: false

    readonly property color tint: destructive ? QB.red : QB.text

    contentItem: Row {
        spacing: 6
        QBSymbol {
            objectName: "icon"
            anchors.verticalCenter: parent.verticalCenter
            visible: control.symbol !== ""
            symbol: control.symbol
            size: 12
            color: control.tint
        }
        Text {
            objectName: "title"
            anchors.verticalCenter: parent.verticalCenter
            text: control.text
            font: QB.systemFont(12, Font.Medium)
            color: control.tint
            textFormat: Text.PlainText
        }
    }
}
