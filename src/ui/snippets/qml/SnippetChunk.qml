import QtQuick
import Quillbox.Design

// One chunk of a template line. In the Template card a placeholder shows as
// an accent chip; in the preview it shows what it fills in as, in bold.
// Plain text wider than `maxWidth` wraps.
Item {
    id: root

    required property string text
    required property bool token
    required property string expanded
    property bool template: true
    property real maxWidth: 100000

    readonly property bool chip: template && token
    readonly property real padding: chip ? 12 : 0
    implicitWidth: Math.min(label.implicitWidth + padding, maxWidth)
    implicitHeight: chip ? 20 : label.height

    Rectangle {
        anchors.fill: parent
        visible: root.chip
        radius: 4
        color: QB.accentSoft
    }
    Text {
        id: label
        x: root.padding / 2
        anchors.verticalCenter: parent.verticalCenter
        width: Math.min(implicitWidth, root.maxWidth - root.padding)
        text: root.template || !root.token ? root.text : root.expanded
        font: root.chip ? QB.monoFont(12, Font.Medium)
              : QB.monoFont(13, !root.template && root.token ? Font.DemiBold : Font.Normal)
        color: root.chip ? QB.accentText : (root.template || root.token ? QB.text : QB.text2)
        wrapMode: root.chip || root.token ? Text.NoWrap : Text.WrapAnywhere
        maximumLineCount: root.token ? 1 : 1000
        elide: root.token ? Text.ElideRight : Text.ElideNone
        textFormat: Text.PlainText
    }
}
