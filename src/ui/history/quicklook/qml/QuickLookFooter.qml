import QtQuick
import QtQuick.Layouts
import Quillbox.Design

// Quick Look's footer: the window's keys for moving the selection, pasting
// and closing. It reacts to none of them; its fill rounds with the card's
// bottom corners.
Item {
    id: root

    required property string closeLabel
    required property real cornerRadius

    implicitHeight: 40
    clip: true

    component Hint: Text {
        font: QB.systemFont(11)
        color: QB.text3
    }
    component Key: QBKeycap {
        size: 11
        keyHeight: 18
    }

    Rectangle {
        y: -root.cornerRadius
        width: parent.width
        height: parent.height + root.cornerRadius
        radius: root.cornerRadius
        color: QB.win
    }

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        spacing: 5

        Key {
            label: "↑"
        }
        Key {
            label: "↓"
        }
        Hint {
            text: "Previous / next item"
        }
        Item {
            Layout.fillWidth: true
        }
        Key {
            label: "Enter"
        }
        Hint {
            text: "Paste"
        }
        Item {
            Layout.preferredWidth: 8
        }
        Key {
            label: "Space"
        }
        Hint {
            objectName: "quickLookCloseLabel"
            text: root.closeLabel
        }
    }
    QBHairline {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
    }
}
