import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Quillbox.Design

// A text button of the design system in one of four kinds. Its content is a
// QBButtonLabel built from `symbol`, `text` and `shortcut` unless the caller
// gives a contentItem of its own. With the keyboard focus from Tab it shows
// the focus ring; Space or Return presses it (Ctrl+Return goes on, to a
// sheet's Save).
T.AbstractButton {
    id: control

    enum Kind { Primary, Secondary, Ghost, Destructive }

    property int kind: QBButton.Secondary
    property real buttonHeight: 32
    property real hPadding: 14
    // Stretch to the width offered (in a layout); the label stays centred.
    property bool fullWidth: false
    property string symbol
    property string shortcut
    property real iconSize: 13

    readonly property color fg: kind === QBButton.Primary ? QB.onAccent
                              : kind === QBButton.Destructive ? QB.red : QB.text
    readonly property color bg: kind === QBButton.Primary ? QB.accent
                              : kind === QBButton.Ghost ? "transparent" : QB.raised
    readonly property bool bordered: kind === QBButton.Secondary || kind === QBButton.Destructive

    implicitWidth: contentItem.implicitWidth + 2 * hPadding
    implicitHeight: buttonHeight
    Layout.fillWidth: fullWidth
    leftPadding: hPadding
    rightPadding: hPadding
    font: QB.look.uiFont(13, Font.Medium)
    opacity: pressed ? 0.8 : 1.0
    // Read by a screen reader: the label, else the words of its tooltip
    // (a QBToolTip among its children, found once they are made).
    Accessible.name: text !== "" ? text : (tip ? tip.text : "")
    // A screen reader's Press clicks it, as Space does.
    Accessible.onPressAction: if (control.enabled) control.clicked()
    property QBToolTip tip: null
    Component.onCompleted: {
        for (let i = 0; i < data.length; ++i) {
            const found = data[i] as QBToolTip
            if (found) {
                tip = found
                break
            }
        }
    }

    // Return presses it while its ring shows (the keyboard brought the focus).
    // Space held with Ctrl, Alt or Super is some other program's combination
    // (a hotkey no longer in force): no press.
    Keys.onPressed: event => {
        if ((event.key === Qt.Key_Return || event.key === Qt.Key_Enter) && control.visualFocus
                && (event.modifiers & ~Qt.KeypadModifier) === Qt.NoModifier) {
            event.accepted = true
            control.clicked()
        } else if (event.key === Qt.Key_Space
                   && (event.modifiers & (Qt.ControlModifier | Qt.AltModifier | Qt.MetaModifier)) !== 0) {
            event.accepted = true
        }
    }

    QBFocusRing {
        shown: control.visualFocus
        cornerRadius: QB.playful ? control.height / 2 : 6
    }

    contentItem: Item {
        // The label's size (an id here would make the deferred item immediate).
        implicitWidth: children[0].implicitWidth
        implicitHeight: children[0].implicitHeight
        QBButtonLabel {
            anchors.centerIn: parent
            symbol: control.symbol
            text: control.text
            shortcut: control.shortcut
            kind: control.kind
            iconSize: control.iconSize
            font: control.font
            color: control.fg
        }
    }

    background: Rectangle {
        radius: QB.playful ? height * 0.5 : 6
        color: control.bg
        border.color: QB.line2
        border.width: control.bordered ? (QB.playful ? 1.5 : 1) : 0
    }
}
