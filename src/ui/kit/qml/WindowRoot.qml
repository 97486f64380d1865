import QtQuick
import QtQuick.Templates as T
import Quillbox.Kit
import Quillbox.Design

// The root of every window of the shell: the view (loaded from `viewSource`
// and handed `viewProperties`, its required properties), wrapped in
// QBThemeRoot unless the view keys itself to the theme, at once or, with
// `asynchronous`, a slice at a time between events (the engine's incubation
// controller sets the slices). In a window that moves by its background, a
// press that no control takes starts a window drag. A control that showed its
// focus ring when the window lost the keys (to a file panel, another window)
// shows it again when they come back.
Item {
    id: root

    required property url viewSource
    required property var viewProperties
    property bool themed: true
    property bool movableByBackground: false
    property real cornerRadius: 0
    // The first view is made asynchronously (one made again at a theme
    // change is made at once), once `holdView` is let go.
    property bool asynchronous: false
    property bool holdView: false
    onHoldViewChanged: if (!holdView) loadView((themed ? themeRoot.item : plain.item) as Loader)

    // A view is made and in place.
    signal viewLoaded()

    implicitWidth: themed ? themeRoot.implicitWidth : plain.implicitWidth
    implicitHeight: themed ? themeRoot.implicitHeight : plain.implicitHeight

    Rectangle {
        anchors.fill: parent
        radius: root.cornerRadius
        color: QB.win
        visible: root.cornerRadius > 0
    }

    // The control that shows its ring now, and whether one did when the keys
    // last left for no control of the window (a file panel or another
    // window took them).
    property Item ringed: null
    property bool ringedAtLeave: false
    function noteRing() {
        const w = root.Window.window
        const item = w ? w.activeFocusItem : null
        // Back from elsewhere: restoreRing() reads the focus first.
        if (w && w.active && item && item !== w.contentItem && !root.ringedAtLeave) {
            const control = item as T.Control
            root.ringed = control && control.visualFocus ? control : null
        }
    }
    // Back from a file panel or another window the user reached by keys: the
    // control that gets the keys (the one that had them, or the one a sheet
    // that closed meanwhile hands them to) shows its ring.
    function showRing(control: var) {
        control.focusReason = Qt.TabFocusReason
    }
    function restoreRing() {
        const w = root.Window.window
        if (!w || !w.active)
            return
        // No control has the keys yet (the panel is still open): the next to
        // get them is ringed.
        const now = w.activeFocusItem
        if (!now || now === w.contentItem || (!root.ringedAtLeave && now !== root.ringed))
            return
        root.ringedAtLeave = false
        // The window's return gave the keys with a reason that draws no ring.
        const control = now as T.Control
        if (control && !control.visualFocus)
            root.showRing(control)
        root.noteRing()
    }
    Connections {
        target: root.Window.window
        function onActiveFocusItemChanged() {
            const w = root.Window.window
            // The keys left for no control of this window (a file panel
            // over it has them, or another window: the window is no longer
            // active by then).
            if (!w.activeFocusItem || w.activeFocusItem === w.contentItem) {
                noteLater.stop()
                if (root.ringed)
                    root.ringedAtLeave = true
            } else if (root.ringedAtLeave && w.active) {
                restoreLater.restart()
            } else {
                noteLater.restart()
            }
        }
        function onActiveChanged() {
            if (root.Window.window.active)
                restoreLater.restart()
        }
    }
    // Once the focus has settled.
    Timer {
        id: noteLater
        interval: 0
        onTriggered: root.noteRing()
    }
    Timer {
        id: restoreLater
        interval: 0
        onTriggered: root.restoreRing()
    }

    WindowMover {
        anchors.fill: parent
        enabled: root.movableByBackground
    }

    function loadView(loader: Loader) {
        if (!loader || root.holdView || loader.status !== Loader.Null)
            return
        loader.asynchronous = root.asynchronous
        loader.loaded.connect(root.viewIsLoaded)
        // A view that cannot be made ends its making too.
        loader.statusChanged.connect(() => {
            if (loader.status === Loader.Error)
                root.viewIsLoaded()
        })
        loader.setSource(root.viewSource, root.viewProperties)
    }
    function viewIsLoaded() {
        root.asynchronous = false
        root.viewLoaded()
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
