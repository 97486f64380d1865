import QtQuick
import QtQuick.Templates as T
import Quillbox.Design

// The small button of the settings pages (and of panes that look like them):
// 28 high, its label in 12-point medium type, on the raised colour with a
// line, or filled with the accent when `primary`. Pressed it dims to 0.8,
// disabled to 0.5. A caller's own contentItem keeps its font and colours.
// Tab reaches it (ringed) and Space presses it.
T.AbstractButton {
    id: control

    property bool primary: false

    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: 28
    leftPadding: primary ? 14 : 12
    rightPadding: primary ? 14 : 12
    focusPolicy: Qt.StrongFocus
    font: QB.systemFont(12, Font.Medium)
    opacity: !enabled ? 0.5 : pressed ? 0.8 : 1.0

    contentItem: Text {
        text: control.text
        font: control.font
        color: control.primary ? QB.onAccent : QB.text
        verticalAlignment: Text.AlignVCenter
        horizontalAlignment: Text.AlignHCenter
        elide: Text.ElideRight
        textFormat: Text.PlainText
    }

    background: Rectangle {
        objectName: "background"
        radius: QB.playful ? 10 : 6
        color: control.primary ? QB.accent : QB.raised
        border.color: QB.line2
        border.width: control.primary ? 0 : 1
    }

    QBFocusRing {
        shown: control.visualFocus
        radius: (QB.playful ? 10 : 6) + inset
    }
}
