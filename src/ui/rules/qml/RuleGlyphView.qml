import QtQuick
import Quillbox.Design

// The icon of a detector, preset or menu entry: a system symbol, or the
// password mark (a text-cursor bar and two asterisks), `size` points high.
Item {
    id: root

    // "password" or a system symbol name.
    property string glyph
    property real size: 14
    property color color: QB.text

    readonly property bool password: glyph === "password"

    implicitWidth: password ? size * 1.15 : size
    implicitHeight: size

    QBSymbol {
        anchors.centerIn: parent
        visible: !root.password
        symbol: root.password ? "" : root.glyph
        size: root.size * 0.92
        width: root.size
        height: root.size
        color: root.color
    }

    Row {
        anchors.centerIn: parent
        visible: root.password
        spacing: root.size * 0.12

        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            width: Math.max(root.size * 0.09, 1.2)
            height: root.size * 0.8
            radius: 0.5
            color: root.color
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            anchors.verticalCenterOffset: root.size * 0.12
            text: "**"
            textFormat: Text.PlainText
            font.family: QB.monoFont(13).family
            font.pixelSize: Math.max(1, Math.round(root.size * 0.82))
            font.bold: true
            font.letterSpacing: -0.08 * root.size
            color: root.color
        }
    }
}
