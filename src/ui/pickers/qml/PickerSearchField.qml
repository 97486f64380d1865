import QtQuick
import Quillbox.Design

// The search box of a picker: magnifying glass, the text, and at the end a
// clear control while there is text (else the shortcut's keycap, when one is
// given). The border shows whether the field holds the keyboard focus.
FocusScope {
    id: root

    property alias text: input.text
    property string placeholder
    property string shortcut
    property color fill: QB.field
    property real classicRadius: 8
    property color focusedBorder: QB.accentLine
    property real focusedBorderWidth: QB.playful ? 1.5 : 1
    property color idleBorder: QB.playful ? QB.line2 : "transparent"
    property real idleBorderWidth: QB.playful ? 1.5 : 1
    property real glassSize: 13
    property real spacing: 8
    // The clear control: the filled circle symbol, or a small disc with a cross.
    property bool discClear: false
    // Room kept free at the right end (for a button laid over the field).
    property real trailingSpace: 0
    readonly property bool focused: input.activeFocus
    readonly property alias input: input
    signal submitted()
    signal cleared()
    // The user changed the text (not a binding).
    signal edited()

    implicitHeight: 30

    // Text typed while another control of the picker has the focus: it goes
    // on in the field, which takes the focus. False for any other key.
    function takeTyping(event: var): bool {
        if (input.activeFocus || event.text === ""
                || (event.modifiers & (Qt.ControlModifier | Qt.AltModifier | Qt.MetaModifier)) !== 0)
            return false
        const code = event.text.charCodeAt(0)
        if (code < 0x20 || code === 0x7f)
            return false
        input.forceActiveFocus(Qt.OtherFocusReason)
        input.insert(input.cursorPosition, event.text)
        root.edited()
        return true
    }

    Rectangle {
        anchors.fill: parent
        radius: QB.playful ? 15 : root.classicRadius
        color: root.fill
        border.color: root.focused ? root.focusedBorder : root.idleBorder
        border.width: root.focused ? root.focusedBorderWidth : root.idleBorderWidth
    }

    Row {
        id: row
        anchors.fill: parent
        anchors.leftMargin: 10
        anchors.rightMargin: 10 + root.trailingSpace
        spacing: root.spacing

        QBSymbol {
            anchors.verticalCenter: parent.verticalCenter
            symbol: "magnifyingglass"
            size: root.glassSize
            color: QB.text2
        }
        TextInput {
            id: input
            objectName: "searchInput"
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
            onAccepted: root.submitted()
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
            width: input.text !== "" ? clearArea.width : keycap.width
            height: input.text !== "" ? clearArea.height : keycap.height

            Item {
                id: clearArea
                objectName: "clearButton"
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
                    onClicked: root.cleared()
                }
            }
            QBKeycap {
                id: keycap
                objectName: "shortcutKeycap"
                visible: input.text === "" && root.shortcut !== ""
                label: root.shortcut
                size: 11
                keyHeight: 18
            }
        }
    }
}
