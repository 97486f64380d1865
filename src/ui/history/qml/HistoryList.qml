pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import Quillbox.Design
import Quillbox.History

// The history list: the shown page of clips (`model.visibleItems`), the
// selected one marked and kept in view, the next page asked for at the end.
// Stand-in until the list and its rows are built: per clip its title, and
// under it where and when it was copied.
Item {
    id: root

    required property ModalWindowViewModel model
    readonly property int selectedRow: root.model.history.selectedIndex
    // From the model: a hidden ListView does not report its count changes.
    readonly property bool empty: root.model.visibleItems.count === 0

    ListView {
        id: list
        objectName: "list"
        anchors.fill: parent
        anchors.leftMargin: 8
        anchors.rightMargin: 8
        visible: !root.empty
        clip: true
        spacing: 2
        boundsBehavior: Flickable.StopAtBounds
        model: root.model.visibleItems
        ScrollBar.vertical: ScrollBar {}

        topMargin: 8
        bottomMargin: 8
        onAtYEndChanged: if (atYEnd && root.model.canLoadMore) root.model.loadMore()

        delegate: Rectangle {
            id: row

            required property int index
            required property string title
            required property string sourceAppName
            required property string shortTime
            required property bool isSelected

            objectName: "row" + index
            width: list.width
            height: 46
            radius: QB.playful ? 10 : 7
            color: isSelected ? QB.accentSoft : "transparent"

            Column {
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.leftMargin: 12
                anchors.rightMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                spacing: 2

                Text {
                    width: parent.width
                    text: row.title
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    font: QB.systemFont(13, row.isSelected ? Font.DemiBold : Font.Normal)
                    color: QB.text
                }
                Text {
                    width: parent.width
                    text: row.sourceAppName === "" ? row.shortTime : row.sourceAppName + " · " + row.shortTime
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    font: QB.systemFont(11)
                    color: QB.text3
                }
            }
            MouseArea {
                anchors.fill: parent
                onClicked: {
                    root.model.history.selectedIndex = row.index
                    // The keys go to the window now, not to the search field.
                    root.forceActiveFocus()
                }
            }
        }
    }

    // The selected row stays in view.
    onSelectedRowChanged: if (selectedRow >= 0 && selectedRow < root.model.visibleItems.count) list.positionViewAtIndex(selectedRow, ListView.Contain)

    Column {
        objectName: "emptyList"
        anchors.centerIn: parent
        width: parent.width - 32
        visible: root.empty
        spacing: 8

        QBSymbol {
            anchors.horizontalCenter: parent.horizontalCenter
            symbol: "magnifyingglass"
            size: 22
            color: QB.text3
        }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: "No matching clips"
            font: QB.uiFont(13, Font.DemiBold)
            color: QB.text
        }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: "Try another search, type or date range."
            font: QB.systemFont(12)
            color: QB.text2
        }
    }
}
