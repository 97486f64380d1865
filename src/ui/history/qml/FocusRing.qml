import QtQuick
import Quillbox.Design

// The keyboard focus ring of the window: one, laid over the content around
// `target` (the control the keyboard moved the focus to); none without one.
// Its parent is the item that fills the window.
Rectangle {
    id: ring

    property Item target: null
    // Gap between the control's edge and the ring.
    property real spread: 2

    visible: ring.target !== null && ring.target.visible
    color: "transparent"
    border.color: QB.accent
    border.width: 2
    radius: QB.playful ? 10 : 6
    z: 1000

    function place() {
        if (!ring.target || !ring.parent)
            return
        const at = ring.target.mapToItem(ring.parent, 0, 0)
        ring.x = at.x - ring.spread
        ring.y = at.y - ring.spread
        ring.width = ring.target.width + 2 * ring.spread
        ring.height = ring.target.height + 2 * ring.spread
    }
    onTargetChanged: ring.place()
}
