pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Quillbox.Design
import Quillbox.Rules

// An open add menu: a filter field over columns of titled sections. The
// filter takes the focus when the panel appears; Return chooses the first
// entry that can be added, Escape asks to close (closeRequested).
Rectangle {
    id: root

    required property RuleMenuPanelModel menu
    readonly property alias filter: filter
    signal closeRequested()

    x: menu.x
    y: menu.y
    width: menu.width
    height: Math.min(content.implicitHeight + 10, menu.maximumHeight)
    radius: QB.playful ? 16 : 10
    color: QB.raised
    border.color: QB.line2
    border.width: 1
    clip: true

    // Taps inside the panel stay in it.
    MouseArea {
        anchors.fill: parent
    }

    // The focus goes to the filter once the panel is on screen.
    Timer {
        interval: 0
        running: true
        onTriggered: filter.forceActiveFocus()
    }

    ColumnLayout {
        id: content
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 5
        spacing: 0

        Rectangle {
            Layout.fillWidth: true
            Layout.topMargin: 3
            Layout.leftMargin: 3
            Layout.rightMargin: 3
            Layout.bottomMargin: 6
            implicitHeight: 26
            radius: QB.playful ? 10 : 6
            color: QB.raised
            border.color: QB.line2
            border.width: 1

            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 10
                anchors.rightMargin: 10
                spacing: 6
                QBSymbol {
                    symbol: "magnifyingglass"
                    size: 12
                    color: QB.text3
                }
                Item {
                    Layout.fillWidth: true
                    Layout.fillHeight: true

                    T.TextField {
                        id: filter
                        objectName: "filter"
                        Accessible.name: root.menu.placeholder
                        anchors.fill: parent
                        text: root.menu.query
                        font: QB.systemFont(13)
                        color: QB.text
                        selectionColor: QB.accentSoft
                        selectedTextColor: QB.text
                        verticalAlignment: TextInput.AlignVCenter
                        onTextEdited: root.menu.query = text
                        onAccepted: root.menu.pickFirst()
                        Keys.onEscapePressed: root.closeRequested()
                    }
                    Text {
                        anchors.fill: parent
                        verticalAlignment: Text.AlignVCenter
                        visible: filter.text === "" && filter.preeditText === ""
                        text: root.menu.placeholder
                        textFormat: Text.PlainText
                        font: filter.font
                        color: QB.text3
                        elide: Text.ElideRight
                    }
                }
            }
        }

        // Columns and rows come and go with the menu and its filter: they sit
        // in a Row and a Column, which let go of a removed one at once (a
        // nested layout reads it until its next polish, also after its
        // deletion). The columns share the width equally.
        Row {
            id: columnRow
            Layout.fillWidth: true

            Repeater {
                id: columns
                model: root.menu
                // Sized by bindings alone: the rows need the column's width
                // before they can be stacked, and the column's height comes
                // from the rows.
                delegate: Item {
                    id: column
                    required property RuleMenuColumnModel rows
                    required property int columnIndex
                    required property bool lastColumn

                    width: columnRow.width / Math.max(1, columns.count)
                    implicitHeight: rowList.implicitHeight

                    Rectangle {
                        visible: column.columnIndex >= 1
                        width: 1
                        height: columnRow.height
                        color: QB.line
                    }
                    Column {
                        id: rowList
                        objectName: "column" + column.columnIndex
                        x: column.columnIndex >= 1 ? 6 : 0
                        width: column.width - x - (column.lastColumn ? 0 : 5)

                        Repeater {
                            model: column.rows
                            delegate: RuleMenuRow {
                                width: rowList.width
                                menu: root.menu
                            }
                        }
                    }
                }
            }
        }
    }
}
