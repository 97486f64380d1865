import QtQuick
import Quillbox.Design

// Small print under a group: it wraps over as many lines as it needs and
// sits 8 below the group above it in a settings page.
Item {
    id: root

    property string text

    width: parent ? parent.width : implicitWidth
    implicitWidth: label.implicitWidth
    implicitHeight: Math.max(0, label.implicitHeight - 14)

    Text {
        id: label
        objectName: "label"
        y: -14
        width: root.width
        text: root.text
        font: QB.systemFont(11)
        color: QB.text3
        wrapMode: Text.Wrap
        textFormat: Text.PlainText
    }
}
