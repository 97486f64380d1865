import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Quillbox.Design

// An entry of a rule menu: its text, with a checkmark when `marked`, on the
// accent while highlighted.
MenuItem {
    id: control

    property bool marked: false
    // A command that destroys something: its text in red.
    property bool destructive: false

    implicitHeight: 26
    implicitWidth: Math.max(160, contentItem.implicitWidth + 24)
    font: QB.systemFont(13)

    contentItem: RowLayout {
        spacing: 6
        QBSymbol {
            Layout.preferredWidth: 12
            symbol: "checkmark"
            size: 11
            opacity: control.marked ? 1 : 0
            color: control.highlighted ? QB.onAccent : QB.text
        }
        Text {
            Layout.fillWidth: true
            text: control.text
            textFormat: Text.PlainText
            font: control.font
            elide: Text.ElideRight
            color: !control.enabled ? QB.text3 : control.highlighted ? QB.onAccent
                                                : control.destructive ? QB.red : QB.text
        }
    }
    indicator: Item {}
    arrow: Item {}
    background: Rectangle {
        implicitHeight: 26
        radius: 5
        color: control.highlighted && control.enabled ? QB.accent : "transparent"
    }
}
