import QtQuick
import QtQuick.Layouts
import Quillbox.Design

// One row of the snippet's facts: the label in a 132-wide column, the value
// (text or keycaps) and, unless it is the last, a rule under it.
Item {
    id: root

    property string label
    property string value
    property var keys: []
    property bool divider: true

    Layout.fillWidth: true
    implicitHeight: 30

    RowLayout {
        anchors.fill: parent
        spacing: 0
        Text {
            Layout.preferredWidth: 132
            text: root.label
            font: QB.systemFont(12)
            color: QB.text2
            textFormat: Text.PlainText
        }
        Text {
            Layout.fillWidth: true
            visible: root.value !== ""
            text: root.value
            font: QB.systemFont(12, Font.Medium)
            color: QB.text
            elide: Text.ElideRight
            textFormat: Text.PlainText
        }
        QBKeys {
            visible: root.keys.length > 0
            keys: root.keys
            spacing: 3
        }
        Item { Layout.fillWidth: root.value === "" }
    }
    QBHairline {
        anchors.bottom: parent.bottom
        visible: root.divider
    }
}
