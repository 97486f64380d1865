import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T

// A button drawn as its text only, with an optional tooltip.
T.AbstractButton {
    id: control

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

    ToolTip.visible: toolTip.length > 0 && hovered
    ToolTip.text: toolTip
    ToolTip.delay: 600
}
