import QtQuick
import QtQuick.Layouts
import Quillbox.Design
import Quillbox.Rules

// An integer field: only numerals are kept, a number is clamped into
// [from, to] and handed out at once through edited(value); an emptied field
// leaves the value, and the value's digits come back when the field is left.
QBTextField {
    id: field

    property double value: 0
    property double from: 0
    property double to: 0
    signal edited(double value)

    focused: activeFocus
    // Wide enough for its number, however wide the font's digits.
    property real minimumWidth: 40
    leftPadding: 6
    rightPadding: 6
    implicitWidth: Math.max(minimumWidth, contentWidth + leftPadding + rightPadding + 2)
    implicitHeight: 28
    Layout.preferredWidth: implicitWidth
    inputMethodHints: Qt.ImhDigitsOnly

    RuleNumberText {
        id: number
        value: field.value
        minimum: field.from
        maximum: field.to
        onValueEdited: value => field.edited(value)
        onTextChanged: field.text = number.text
    }

    Component.onCompleted: text = number.text
    onTextEdited: number.edit(text)
    onActiveFocusChanged: {
        if (!activeFocus)
            number.focusLost()
    }
}
