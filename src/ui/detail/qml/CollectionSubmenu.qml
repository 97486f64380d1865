pragma ComponentBehavior: Bound

import QtQuick
import Quillbox.Design
import Quillbox.Detail

// The collections of the more menu: those the clip can be added to, or
// (`removing`) those it was added to by hand.
QBMenu {
    id: submenu

    required property DetailViewModel model
    required property bool removing

    Instantiator {
        model: submenu.removing ? submenu.model.header.collectionRemoveEntries : submenu.model.header.collectionAddEntries
        delegate: QBMenuItem {
            required property var modelData
            required property int index
            text: submenu.removing ? modelData : modelData.name
            symbol: submenu.removing ? "" : modelData.symbol
            enabled: submenu.removing || modelData.enabled
            onTriggered: {
                if (submenu.removing)
                    submenu.model.removeFromCollection(index)
                else
                    submenu.model.addToCollection(index)
            }
        }
        onObjectAdded: (index, object) => submenu.insertItem(index, object)
        onObjectRemoved: (index, object) => submenu.removeItem(object)
    }
}
