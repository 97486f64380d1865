import QtQuick
import QtQuick.Templates as T
import Quillbox.Design

// A single-line text input of the forms: raised and rounded, with an accent
// border while `focused` (which the caller passes, usually its activeFocus).
// With `elide` set, a text too long for the field shows from its start with
// that elision while the field has no keyboard focus.
T.TextField {
    id: control

    property bool focused: false
    property bool mono: false
    // What a screen reader calls it: the label shown beside it, else its placeholder.
    property string label
    property int elide: Text.ElideNone
    // The elided text is shown in place of the input's own.
    readonly property bool showsElided: elide !== Text.ElideNone && !activeFocus && preeditText === ""
                                        && contentWidth > width - leftPadding - rightPadding

    implicitWidth: 200
    implicitHeight: 28
    leftPadding: 10
    rightPadding: 10
    verticalAlignment: TextInput.AlignVCenter
    font: mono ? QB.monoFont(13) : QB.systemFont(13)
    color: showsElided ? "transparent" : QB.text
    selectionColor: QB.accentSoft
    selectedTextColor: QB.text
    selectByMouse: true
    Accessible.name: label !== "" ? label : placeholderText

    Text {
        x: control.leftPadding
        width: control.width - control.leftPadding - control.rightPadding
        height: control.height
        verticalAlignment: Text.AlignVCenter
        visible: control.text === "" && control.preeditText === ""
        text: control.placeholderText
        font: control.font
        color: QB.text3
        elide: Text.ElideRight
        textFormat: Text.PlainText
    }

    Text {
        objectName: "elidedText"
        x: control.leftPadding
        width: control.width - control.leftPadding - control.rightPadding
        height: control.height
        verticalAlignment: Text.AlignVCenter
        visible: control.showsElided
        text: control.text
        font: control.font
        color: QB.text
        elide: control.elide
        textFormat: Text.PlainText
    }

    background: Rectangle {
        radius: QB.playful ? 10 : 6
        color: QB.raised
        border.color: control.focused ? QB.accent : QB.line2
        border.width: control.focused ? 2 : (QB.playful ? 1.5 : 1)
    }
}
