import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Quillbox.Design
import Quillbox.History

// The list header (44 high): the list's title, how many clips it holds and
// the sort menu; in multi-selection how many are ticked and the button that
// ticks the shown clips or none.
Item {
    id: root

    // The list's title and how many clips it holds.
    required property string title
    required property int count
    // The list is still being read: its count is not known yet, so none shows.
    required property bool counting
    // The sort menu's order.
    required property HistoryFilterBar filterBar
    // The ticks of multi-selection.
    required property MultiSelection merge
    readonly property alias sortMenu: sortMenu
    readonly property bool selecting: root.merge.multiSelectMode

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        spacing: 8

        // The title and count take the room the menu leaves; the title is
        // cut only when that room is too small for it.
        Item {
            id: titleArea
            Layout.fillWidth: true
            Layout.fillHeight: true
            Row {
                anchors.verticalCenter: parent.verticalCenter
                spacing: 8
                Text {
                    objectName: "listTitle"
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.max(0, Math.min(implicitWidth, titleArea.width - listCount.implicitWidth - 8))
                    text: root.selecting ? "Select items" : root.title
                    font: QB.look.uiFont(13, Font.DemiBold)
                    color: QB.text
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    textFormat: Text.PlainText
                }
                Text {
                    id: listCount
                    objectName: "listCount"
                    anchors.verticalCenter: parent.verticalCenter
                    visible: root.selecting || !root.counting
                    text: root.selecting ? root.merge.tickedCountText : root.count
                    font: QB.systemFont(12)
                    color: QB.text3
                }
            }
        }
        SortMenuButton {
            id: sortMenu
            objectName: "sortMenu"
            visible: !root.selecting
            model: root.filterBar
        }
        T.AbstractButton {
            id: selectAll
            objectName: "selectAllButton"
            visible: root.selecting
            implicitWidth: contentItem.implicitWidth
            implicitHeight: 28
            focusPolicy: Qt.TabFocus
            Accessible.onPressAction: selectAll.clicked()
            Keys.onReturnPressed: selectAll.clicked()
            Keys.onEnterPressed: selectAll.clicked()
            QBFocusRing {
                shown: selectAll.visualFocus
                inset: 2
                cornerRadius: 4
            }
            text: root.merge.allShownTicked ? "Select none" : "Select all"
            contentItem: Text {
                text: selectAll.text
                font: QB.systemFont(12)
                color: QB.text2
                verticalAlignment: Text.AlignVCenter
                opacity: selectAll.pressed ? 0.6 : 1
            }
            onClicked: root.merge.toggleSelectAll()
        }
    }
}
