import QtQuick
import QtQuick.Templates as T
import Quillbox.Design
import Quillbox.Transforms

// Encode or Decode of a codec row: filled while it is the chosen direction,
// faded while it does not apply to the clip.
T.AbstractButton {
    id: direction
    // A screen reader's Press clicks it, as Space does.
    Accessible.onPressAction: if (direction.enabled) direction.clicked()
    required property TransformPickerViewModel picker
    property int codecIndex
    property bool decode
    property bool applicable
    property bool selected
    property string help
    readonly property bool filled: selected && applicable

    objectName: (decode ? "decode_" : "encode_") + codecIndex
    enabled: applicable
    opacity: applicable ? 1.0 : 0.4
    focusPolicy: Qt.NoFocus
    hoverEnabled: true
    implicitHeight: 22
    implicitWidth: contentItem.implicitWidth + 20
    onClicked: direction.picker.clickDirection(direction.codecIndex, direction.decode)
    QBToolTip {
        shown: direction.hovered
        text: direction.help
    }

    background: Rectangle {
        radius: QB.playful ? 9 : 5
        color: direction.filled ? QB.accent : "transparent"
    }
    contentItem: Item {
        implicitWidth: children[0].implicitWidth
        implicitHeight: children[0].implicitHeight
        Text {
            anchors.centerIn: parent
            text: direction.decode ? "Decode" : "Encode"
            font: QB.look.uiFont(12, Font.Medium)
            color: direction.filled ? QB.onAccent : QB.text
            textFormat: Text.PlainText
        }
    }
}
