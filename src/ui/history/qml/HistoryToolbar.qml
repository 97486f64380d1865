import QtQuick
import Quillbox.History

// The toolbar strip's content (52 high, inset 18 leading and 14 trailing).
// Stand-in until the toolbar is built: the search field, centred.
Item {
    id: root

    required property ModalWindowViewModel model

    HistorySearchField {
        objectName: "searchField"
        anchors.centerIn: parent
        width: 420
        model: root.model
    }
}
