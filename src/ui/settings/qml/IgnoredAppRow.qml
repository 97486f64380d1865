import QtQuick
import Quillbox.Design

// One ignored application: its icon (or a generic one), its name over its
// identifier, and a button that stops ignoring it.
Item {
    id: root

    required property string bundleID
    required property string name
    signal remove()
    // The keys are on its button (which goes with the row).
    readonly property bool buttonFocused: removeButton.activeFocus
    function focusButton() {
        removeButton.forceActiveFocus(Qt.TabFocusReason)
    }

    width: parent ? parent.width : implicitWidth
    implicitHeight: Math.max(tile.height, texts.implicitHeight) + 18

    Rectangle {
        id: tile
        x: 14
        anchors.verticalCenter: parent.verticalCenter
        width: 28
        height: 28
        radius: 7
        color: QB.raised
        border.color: QB.line
        border.width: 1
        QBAppIcon {
            anchors.centerIn: parent
            size: 20
            bundleID: root.bundleID
            fallbackSymbol: "app"
            fallbackSize: 14
        }
    }
    Column {
        id: texts
        anchors.left: tile.right
        anchors.leftMargin: 12
        anchors.right: removeButton.left
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        spacing: 1
        Text {
            objectName: "name"
            width: parent.width
            text: root.name
            font: QB.systemFont(13)
            color: QB.text
            elide: Text.ElideRight
            textFormat: Text.PlainText
        }
        Text {
            objectName: "bundleID"
            width: parent.width
            text: root.bundleID
            font: QB.monoFont(11)
            color: QB.text3
            elide: Text.ElideMiddle
            textFormat: Text.PlainText
        }
    }
    QBIconButton {
        id: removeButton
        objectName: "removeButton"
        anchors.right: parent.right
        anchors.rightMargin: 14
        anchors.verticalCenter: parent.verticalCenter
        symbol: "minus.circle"
        size: 28
        iconSize: 14
        help: "Stop ignoring"
        Accessible.name: "Stop ignoring " + root.name
        focusPolicy: Qt.StrongFocus
        onClicked: root.remove()
    }
}
