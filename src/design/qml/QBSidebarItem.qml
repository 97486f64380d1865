import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Quillbox.Design

// One clickable sidebar row: a leading symbol (or any `leading` component),
// the title and an optional count, with selected and hover states. It takes
// no focus unless the caller gives it a focusPolicy; then it is ringed while
// it has the keyboard focus, and Space, Return or a screen reader's Press
// choose it. A screen reader reads it as a list item, selected while it is.
T.ItemDelegate {
    id: control

    property string title
    // The number at the row's end; none when undefined.
    property var count
    property bool selected: false
    property string symbol
    // A leading view of the caller's own, in place of the symbol.
    property Component leading
    // A filled 8 pt dot of this colour in place of the symbol (a collection's).
    property var dotColor
    // A small label after the count; none when empty.
    property string badge

    readonly property color tint: selected ? QB.accentText : QB.text2

    implicitWidth: contentItem.implicitWidth + 2 * horizontalPadding
    implicitHeight: QB.playful ? 30 : 28
    horizontalPadding: QB.playful ? 12 : 10
    hoverEnabled: true
    focusPolicy: Qt.NoFocus
    Accessible.name: title
    Accessible.selectable: true
    Accessible.selected: control.selected
    Accessible.onPressAction: control.clicked()
    Keys.onPressed: event => {
        if ((event.key === Qt.Key_Return || event.key === Qt.Key_Enter)
                && (event.modifiers & ~Qt.KeypadModifier) === Qt.NoModifier) {
            event.accepted = true
            control.clicked()
        }
    }
    width: parent ? parent.width : implicitWidth
    Layout.fillWidth: true

    contentItem: RowLayout {
        spacing: 8
        Item {
            implicitWidth: 16
            implicitHeight: 16
            Rectangle {
                objectName: "dot"
                anchors.centerIn: parent
                visible: control.dotColor !== undefined && !control.leading
                width: 8
                height: 8
                radius: 4
                color: visible ? control.dotColor : "transparent"
                // A colour close to the sidebar's gets a ring, so that the dot still shows.
                border.width: visible && QB.contrast(control.dotColor, QB.side) < 3 ? 1 : 0
                border.color: QB.text2
            }
            QBSymbol {
                anchors.fill: parent
                visible: !control.leading && control.dotColor === undefined
                symbol: control.symbol
                size: 13
                color: control.tint
            }
            Loader {
                anchors.fill: parent
                active: !!control.leading
                sourceComponent: control.leading
            }
        }
        Text {
            objectName: "title"
            Layout.fillWidth: true
            text: control.title
            font: QB.look.uiFont(13, control.selected ? Font.DemiBold : (QB.playful ? Font.Medium : Font.Normal))
            color: control.selected ? QB.accentText : QB.text
            elide: Text.ElideRight
            maximumLineCount: 1
            textFormat: Text.PlainText
        }
        Text {
            objectName: "count"
            visible: control.count !== undefined && control.count !== null
            text: visible ? Number(control.count).toFixed(0) : ""
            font: QB.systemFont(12)
            color: control.selected ? QB.accentText : QB.text3
            textFormat: Text.PlainText
        }
        Text {
            objectName: "badge"
            visible: control.badge.length > 0
            text: control.badge
            leftPadding: 5
            rightPadding: 5
            topPadding: 1
            bottomPadding: 1
            font: QB.systemFont(10, Font.DemiBold)
            color: control.selected ? QB.onAccent : QB.accentText
            textFormat: Text.PlainText
            Rectangle {
                anchors.fill: parent
                z: -1
                radius: height / 2
                color: control.selected ? QB.accent : QB.accentSoft
            }
        }
    }

    background: Rectangle {
        radius: QB.playful ? 15 : 6
        color: control.selected ? QB.accentSoft : (control.hovered ? QB.well : "transparent")
    }

    QBFocusRing {
        shown: control.visualFocus
        inset: 0
        radius: QB.playful ? 15 : 6
    }
}
