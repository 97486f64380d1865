import QtQuick
import QtQuick.Templates as T
import Quillbox.Kit
import Quillbox.Design

// The root of every window of the shell: the view (loaded from `viewSource`
// and handed `viewProperties`, its required properties), wrapped in
// QBThemeRoot unless the view keys itself to the theme. In a window that
// moves by its background, a press that no control takes starts a window
// drag. A control that showed its focus ring when the window lost the keys
// (to a file panel, another window) shows it again when they come back.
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

    property Item ringed: null
    function noteRing() {
        const w = root.Window.window
        const item = w ? w.activeFocusItem : null
        if (w && w.active && item) {
            const control = item as T.Control
            root.ringed = control && control.visualFocus ? control : null
        }
    }
    function restoreRing() {
        const w = root.Window.window
        const control = root.ringed as T.Control
        if (!w || !w.active || !control || !control.visible || !control.enabled)
            return
        const now = w.activeFocusItem
        if (now !== control && now !== null && now !== w.contentItem)
            return
        if (now !== control)
            control.forceActiveFocus(Qt.TabFocusReason)
        else if (!control.visualFocus)
            control.focusReason = Qt.TabFocusReason
    }
    Connections {
        target: root.Window.window
        function onActiveFocusItemChanged() { noteLater.restart() }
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
