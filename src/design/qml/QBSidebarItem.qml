import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Quillbox.Design

// One clickable sidebar row: a leading symbol (or any `leading` component),
// the title and an optional count, with selected and hover states.
T.AbstractButton {
    id: control

    property string title
    // The number at the row's end; none when undefined.
    property var count
    property bool selected: false
    property string symbol
    // A leading view of the caller's own, in place of the symbol.
    property Component leading

    readonly property color tint: selected ? QB.accentText : QB.text2

    implicitWidth: contentItem.implicitWidth + 2 * horizontalPadding
    implicitHeight: QB.playful ? 30 : 28
    horizontalPadding: QB.playful ? 12 : 10
    hoverEnabled: true
    focusPolicy: Qt.NoFocus
    width: parent ? parent.width : implicitWidth
    Layout.fillWidth: true

    contentItem: RowLayout {
        spacing: 8
        Item {
            implicitWidth: 16
            implicitHeight: 16
            QBSymbol {
                anchors.fill: parent
                visible: !control.leading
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
            font: QB.uiFont(13, control.selected ? Font.DemiBold : (QB.playful ? Font.Medium : Font.Normal))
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
    }

    background: Rectangle {
        radius: QB.playful ? 15 : 6
        color: control.selected ? QB.accentSoft : (control.hovered ? QB.well : "transparent")
    }
}
