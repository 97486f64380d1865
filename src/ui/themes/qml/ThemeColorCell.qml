import QtQuick
import QtQuick.Controls.Basic
import Quillbox.Design
import Quillbox.Themes

// One colour of the editor's table: swatch and hex; a click opens its
// popover below it (or closes it when open). A Tab stop, named by its
// colour's label, side and value: Space, Return or a screen reader's Press
// opens (or closes) the popover.
Item {
    id: root

    required property ThemeEditorViewModel editor
    required property string token
    required property bool dark
    required property color value
    required property string hex
    required property bool selected
    required property string label

    implicitWidth: 112
    implicitHeight: 24
    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: root.label + " · " + (root.dark ? "Dark" : "Light") + ", " + root.hex
    Accessible.onPressAction: root.editor.toggleCell(root.token, root.dark)
    Keys.onPressed: event => {
        if (event.modifiers === Qt.NoModifier
                && [Qt.Key_Space, Qt.Key_Return, Qt.Key_Enter].includes(event.key)) {
            event.accepted = true
            root.editor.toggleCell(root.token, root.dark)
        }
    }

    QBFocusRing {
        shown: root.activeFocus
        inset: 1
        cornerRadius: QB.playful ? 10 : 6
    }

    Rectangle {
        anchors.fill: parent
        radius: QB.playful ? 10 : 6
        color: root.selected ? QB.raised : "transparent"
        border.color: QB.accent
        border.width: root.selected ? 1.5 : 0
        Row {
            x: 4
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8
            Rectangle {
                anchors.verticalCenter: parent.verticalCenter
                width: 18
                height: 18
                radius: 4
                color: root.value
                border.color: Qt.rgba(0, 0, 0, 0.12)
                border.width: 1
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: root.hex
                font: QB.monoFont(12)
                color: QB.text
                textFormat: Text.PlainText
            }
        }
    }
    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: root.editor.toggleCell(root.token, root.dark)
    }

    // The popover of this cell, while it is open.
    Loader {
        readonly property bool wanted: root.selected && root.editor.popover !== null
        onWantedChanged: update()
        Component.onCompleted: update()
        function update() {
            if (wanted)
                setSource(Qt.resolvedUrl("ThemeColorPopup.qml"), {"cell": root, "editor": root.editor})
            else
                source = ""
        }
    }
}
