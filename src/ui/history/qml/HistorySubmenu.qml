import QtQuick
import Quillbox.Detail
import Quillbox.History

// A submenu of the row menu; its entry in the parent menu takes `symbol`
// and `shown` from it (HistoryRowMenu binds them).
DetailMenu {
    property string symbol
    property bool shown: true

    delegate: HistoryMenuItem {}
}
