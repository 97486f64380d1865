import QtQuick
import Quillbox.Design

// The root of every window: builds its content anew whenever the chosen
// theme or the revision of the theme in force changes (QB.themeKey), so view
// state starts afresh and every token is read again. The content is a
// component: QBThemeRoot { MyView {} }.
Item {
    id: root

    default property Component content
    readonly property Item item: loader.item as Item
    readonly property string key: QB.themeKey

    implicitWidth: loader.implicitWidth
    implicitHeight: loader.implicitHeight

    onKeyChanged: {
        loader.sourceComponent = null
        loader.sourceComponent = root.content
    }

    Loader {
        id: loader
        anchors.fill: parent
        sourceComponent: root.content
    }
}
