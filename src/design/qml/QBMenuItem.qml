import QtQuick
import QtQuick.Controls.Basic
import Quillbox.Design

// One entry of a QBMenu: a symbol (a checkmark while `marked`), the text,
// and on the right the keys that do the same or a submenu's chevron. `shown`
// false takes it out of the menu; a destructive entry is drawn in red.
MenuItem {
    id: item

    property string symbol
    property string shortcut
    property bool marked: false
    property bool destructive: false
    property bool shown: true

    visible: shown
    height: shown ? implicitHeight : 0
    // The menu's arrows pass over entries that take no focus: a hidden one too.
    focusPolicy: shown ? Qt.StrongFocus : Qt.NoFocus
    // A screen reader's Press chooses it, as a click does.
    Accessible.onPressAction: item.clicked()
    implicitHeight: 28
    leftPadding: 8
    rightPadding: 8
    hoverEnabled: true

    readonly property color textColor: !item.enabled ? QB.text3 : item.destructive ? QB.red : QB.text

    TextMetrics {
        id: labelMetrics
        font: QB.systemFont(13)
        text: item.text
    }
    TextMetrics {
        id: keysMetrics
        font: QB.systemFont(12)
        text: QB.keyText(item.shortcut)
    }

    contentItem: Item {
        implicitWidth: 22 + labelMetrics.advanceWidth + (item.shortcut !== "" ? keysMetrics.advanceWidth + 24 : 0)
                       + (item.subMenu !== null ? 24 : 0)
        implicitHeight: 20
        Row {
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8
            QBSymbol {
                anchors.verticalCenter: parent.verticalCenter
                width: 14
                height: 14
                symbol: item.marked ? "checkmark" : item.symbol
                size: item.marked ? 11 : 13
                color: !item.enabled ? QB.text3 : item.destructive ? QB.red : item.marked ? QB.text : QB.text2
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: item.text
                font: QB.systemFont(13)
                color: item.textColor
                textFormat: Text.PlainText
            }
        }
        Text {
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            visible: item.subMenu === null && item.shortcut !== ""
            text: QB.keyText(item.shortcut)
            font: QB.systemFont(12)
            color: QB.text3
        }
        QBSymbol {
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            visible: item.subMenu !== null
            symbol: "chevron.right"
            size: 9
            color: QB.text3
        }
    }
    arrow: null
    indicator: null
    background: Rectangle {
        objectName: "menuItemHighlight"
        implicitWidth: 180
        radius: QB.playful ? 7 : 4
        color: item.highlighted && item.enabled ? QB.accentSoft : "transparent"
    }
}
