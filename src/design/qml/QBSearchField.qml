import QtQuick
import Quillbox.Design

// The rounded search box: magnifying glass, the text, and at the end a clear
// button while there is text, else the shortcut's keycap when one is given.
// The border shows whether the field holds the keyboard focus. Return emits
// submitted() with the keyboard modifiers held.
FocusScope {
    id: root

    property string placeholder
    // What a screen reader calls the field: what it searches. The placeholder
    // is only a hint, read as the description.
    property string accessibleName
    property alias text: input.text
    // Corner radius under the classic family, and under playful (below zero:
    // a capsule).
    property real radius: 8
    property real playfulRadius: -1
    property string shortcut
    property color fill: QB.field
    property color idleBorder: QB.line2
    property real idleBorderWidth: QB.playful ? 1.5 : 0
    // The focus ring: the border while the text has the keyboard focus.
    property color focusedBorder: idleBorder
    property real focusedBorderWidth: idleBorderWidth
    property real glassSize: 13
    property color glassColor: QB.text2
    property real spacing: 8
    property real sideMargin: QB.playful ? 12 : 10
    // The clear button: the filled circle symbol, or a small disc with a cross.
    property bool discClear: false
    // Room kept free at the right end (for a button laid over the field).
    property real trailingSpace: 0
    // Text is selected in the field.
    readonly property bool hasSelectedText: input.selectedText !== ""
    readonly property bool focused: input.activeFocus
    readonly property alias input: input
    signal submitted(int modifiers)
    // The clear button emptied the field.
    signal cleared()
    // The user typed in the field (not a binding, not the clear button).
    signal edited()
    // Every key press, before the field acts on it: a handler that accepts
    // the event keeps it from the field.
    signal keyPressed(var event)

    // Text typed while another control has the focus: it goes on in the
    // field (in place of its selected text, as typed there), which takes the
    // focus. False for any other key.
    function takeTyping(event: var): bool {
        if (input.activeFocus || event.text === ""
                || (event.modifiers & (Qt.ControlModifier | Qt.AltModifier | Qt.MetaModifier)) !== 0)
            return false
        const code = event.text.charCodeAt(0)
        if (code < 0x20 || code === 0x7f)
            return false
        input.forceActiveFocus(Qt.OtherFocusReason)
        if (input.selectedText !== "")
            input.remove(input.selectionStart, input.selectionEnd)
        input.insert(input.cursorPosition, event.text)  // emits edited()
        return true
    }

    implicitWidth: 240
    implicitHeight: 30

    Rectangle {
        id: box
        anchors.fill: parent
        radius: !QB.playful ? root.radius : root.playfulRadius < 0 ? height / 2 : root.playfulRadius
        color: root.fill
        border.color: root.focused ? root.focusedBorder : root.idleBorder
        border.width: root.focused ? root.focusedBorderWidth : root.idleBorderWidth
    }

    Row {
        id: row
        anchors.fill: parent
        anchors.leftMargin: root.sideMargin
        anchors.rightMargin: root.sideMargin + root.trailingSpace
        spacing: root.spacing

        QBSymbol {
            anchors.verticalCenter: parent.verticalCenter
            symbol: "magnifyingglass"
            size: root.glassSize
            color: root.glassColor
        }
        TextInput {
            id: input
            objectName: "searchInput"
            Accessible.name: root.accessibleName
            Accessible.description: root.placeholder
            anchors.verticalCenter: parent.verticalCenter
            width: row.width - x - (end.visible ? end.width + row.spacing : 0)
            focus: true
            activeFocusOnTab: true
            clip: true
            font: QB.systemFont(13)
            color: QB.text
            selectionColor: QB.accentSoft
            selectedTextColor: QB.text
            selectByMouse: true
            Keys.onPressed: (event) => root.keyPressed(event)
            Keys.onReturnPressed: (event) => root.submitted(event.modifiers)
            Keys.onEnterPressed: (event) => root.submitted(event.modifiers)
            onTextEdited: root.edited()
            Text {
                anchors.fill: parent
                visible: input.text === "" && input.preeditText === ""
                text: root.placeholder
                font: input.font
                color: QB.text3
                elide: Text.ElideRight
                textFormat: Text.PlainText
            }
        }
        Item {
            id: end
            anchors.verticalCenter: parent.verticalCenter
            visible: input.text !== "" || root.shortcut !== ""
            width: input.text !== "" ? clear.width : keycap.width
            height: input.text !== "" ? clear.height : keycap.height
            Item {
                id: clear
                objectName: "searchClear"
                Accessible.role: Accessible.Button
                Accessible.name: "Clear search"
                Accessible.onPressAction: root.clear()
                visible: input.text !== ""
                width: root.discClear ? 16 : 12
                height: width
                QBSymbol {
                    anchors.centerIn: parent
                    visible: !root.discClear
                    symbol: "xmark.circle.fill"
                    size: 12
                    color: QB.text3
                }
                Rectangle {
                    anchors.fill: parent
                    visible: root.discClear
                    radius: width / 2
                    color: QB.text3
                    QBSymbol {
                        anchors.centerIn: parent
                        symbol: "xmark"
                        size: 7
                        color: QB.raised
                    }
                }
                MouseArea {
                    anchors.fill: parent
                    anchors.margins: -4
                    cursorShape: Qt.PointingHandCursor
                    onClicked: root.clear()
                }
            }
            QBKeycap {
                id: keycap
                objectName: "searchKeycap"
                visible: input.text === "" && root.shortcut !== ""
                label: root.shortcut
                size: 11
                keyHeight: 18
            }
        }
    }

    // Empties the field as its clear button does.
    function clear() {
        input.clear()
        root.cleared()
    }
}
