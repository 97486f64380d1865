import QtQuick
import Quillbox.Kit
import Quillbox.Design

// The root of every window of the shell: the view (loaded from `viewSource`
// and handed `viewProperties`, its required properties), wrapped in
// QBThemeRoot unless the view keys itself to the theme, either at once or in
// slices between events (`buildInSlices`). In a window that
// moves by its background, a press that no control takes starts a window
// drag.
Item {
    id: root

    required property url viewSource
    required property var viewProperties
    property bool themed: true
    property bool movableByBackground: false
    property real cornerRadius: 0
    // The view is made a slice at a time between events (the first time only:
    // a theme change makes it again at once).
    property bool buildInSlices: false

    // The view is made.
    signal viewLoaded()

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
        if (!loader)
            return
        loader.asynchronous = root.buildInSlices
        loader.loaded.connect(root.viewIsMade)
        loader.setSource(root.viewSource, root.viewProperties)
    }

    function viewIsMade() {
        root.buildInSlices = false
        root.viewLoaded()
    }

    // A view still not made once its slices were made to their end (its file
    // was still being read) is loaded again at once, with its properties.
    function finish() {
        root.buildInSlices = false
        const loader = (root.themed ? themeRoot.item : plain.item) as Loader
        if (!loader || loader.status === Loader.Ready)
            return
        loader.source = ""
        loader.asynchronous = false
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
