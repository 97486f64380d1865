import QtQuick
import Quillbox.Design
import Quillbox.History
import Quillbox.Kit

// A history row's context menu, opened for one clip as a right click on its
// row opens it.
Rectangle {
    id: root

    required property ViewHost host
    required property RowMenuModel menu
    required property string clipId

    color: QB.win

    HistoryRowMenu {
        id: menu
        model: root.menu
    }

    // Once the view is in its window.
    Timer {
        running: true
        interval: 0
        onTriggered: menu.openFor(root.clipId, root, 16, 16)
    }
}
