pragma ComponentBehavior: Bound

import QtQml
import QtQuick
import QtQuick.Controls.Basic
import Quillbox.Design

// The menu of a rule select: one entry per text of `choices` (the one equal
// to `checkedTitle` marked), then whatever items are declared inside it.
// Choosing entry i emits chosen(i).
QBMenu {
    id: menu

    property var choices: []
    property string checkedTitle
    signal chosen(int index)

    Instantiator {
        model: menu.choices
        delegate: QBMenuItem {
            required property int index
            required property string modelData
            text: modelData
            marked: menu.checkedTitle !== "" && modelData === menu.checkedTitle
            onTriggered: menu.chosen(index)
        }
        onObjectAdded: (index, object) => menu.insertItem(index, object as MenuItem)
        onObjectRemoved: (index, object) => menu.removeItem(object as MenuItem)
    }
}
