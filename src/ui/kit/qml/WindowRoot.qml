import QtQuick
import Quillbox.Kit
import Quillbox.Design

// The root of every window of the shell: the view (loaded from `viewSource`
// and handed `viewProperties`, its required properties), wrapped in
// QBThemeRoot unless the view keys itself to the theme. In a window that
// moves by its background, a press that no control takes starts a window
// drag.
Item {
    id: root

    required property url viewSource
    required property var viewProperties
    property bool themed: true
    property bool movableByBackground: false
    property real cornerRadius: 0

    implicitWidth: themed ? themeRoot.implicitWidth : plain.implicitWidth
    implicitHeight: themed ? themeRoot.implicitHeight : plain.implicitHeight

    Rectangle {
        anchors.fill: parent
        radius: root.cornerRadius
        color: QB.win
        visible: root.cornerRadius > 0
    }

    WindowMover {
        anchors.fill: parent
        enabled: root.movableByBackground
    }

    function loadView(loader: Loader) {
        if (loader)
            loader.setSource(root.viewSource, root.viewProperties)
    }

    // Made anew by QBThemeRoot at each theme change; the view is loaded into it.
    Component {
        id: viewComponent
        Loader {
            objectName: "viewLoader"
        }
    }

    QBThemeRoot {
        id: themeRoot
        anchors.fill: parent
        visible: root.themed
        content: root.themed ? viewComponent : null
        onItemChanged: root.loadView(item as Loader)
    }

    Loader {
        id: plain
        anchors.fill: parent
        active: !root.themed
        sourceComponent: viewComponent
        onLoaded: root.loadView(item as Loader)
    }
}
