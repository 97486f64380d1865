import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Quillbox.Design

// A button drawn as its text only, with an optional tooltip.
T.AbstractButton {
    id: control
    // A screen reader's Press clicks it, as Space does.
    Accessible.onPressAction: if (control.enabled) control.clicked()

    property color color
    property string toolTip

    implicitWidth: implicitContentWidth
    implicitHeight: implicitContentHeight
    opacity: pressed ? 0.6 : 1.0
    hoverEnabled: true

    contentItem: Text {
        text: control.text
        font: control.font
        color: control.color
    }

    QBToolTip {
        shown: control.toolTip.length > 0 && control.hovered
        text: control.toolTip
    }
}
