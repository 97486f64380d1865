import QtQuick
import QtQuick.Templates as T
import Quillbox.Design
import Quillbox.Transforms

// A chip of the picker's suggestions for the clip: the lead one in the accent
// colours; a click chooses its transform.
T.AbstractButton {
    id: chip
    // A screen reader's Press clicks it, as Space does.
    Accessible.onPressAction: if (chip.enabled) chip.clicked()
    required property TransformPickerViewModel picker
    required property string key
    required property string title
    text: title
    required property string symbol
    required property bool lead
    required property bool newBadge

    objectName: "chip_" + key
    focusPolicy: Qt.NoFocus
    implicitHeight: 26
    implicitWidth: contentItem.implicitWidth + 16
    onClicked: chip.picker.choose(chip.key)

    background: Rectangle {
        radius: QB.playful ? 10 : 6
        color: chip.lead ? QB.accentSoft : QB.raised
        border.color: chip.lead ? QB.accentLine : QB.line2
        border.width: QB.playful ? 1.5 : 1
    }
    contentItem: Item {
        // The row's size (an id here would make the deferred item immediate).
        implicitWidth: children[0].implicitWidth
        implicitHeight: children[0].implicitHeight
        Row {
            anchors.centerIn: parent
            spacing: 5
            QBSymbol {
                anchors.verticalCenter: parent.verticalCenter
                symbol: chip.symbol
                size: 10
                color: chip.lead ? QB.accentText : QB.text
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: chip.title
                font: QB.look.uiFont(12, Font.Medium)
                color: chip.lead ? QB.accentText : QB.text
                textFormat: Text.PlainText
            }
            TransformNewBadge {
                anchors.verticalCenter: parent.verticalCenter
                visible: chip.newBadge
            }
        }
    }
}
