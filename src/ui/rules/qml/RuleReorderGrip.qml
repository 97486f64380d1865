import QtQuick
import Quillbox.Design
import Quillbox.Rules

// The grip a row is dragged by. While it is dragged, the pointer over a row
// of `rows` aims at the gap before or after that row, measured on the row as
// laid out (its `contentTop` and `contentHeight`); a release over a row drops
// there, a release anywhere else only ends the drag. Alt+Up and Alt+Down move
// the row a place; Space, Return or a screen reader's Press open `menu`
// (the row's, with Move up and Move down).
Item {
    id: grip

    required property RowReorder reorder
    required property string rowId
    // The repeater of the list's rows; each row has `contentTop` and `contentHeight`.
    required property Repeater rows
    property real size: 14
    property color color: QB.text3
    // While dragged, a hand stands in for the dots.
    property bool handWhileDragging: false
    readonly property bool dragging: reorder.draggingId === rowId && rowId !== ""
    // The last pointer position over the list, in scene coordinates.
    property point lastScenePosition
    // What the row is, for a screen reader ("Move Add tag").
    property string title
    property QBMenu menu: null

    function openMenu() {
        if (grip.menu)
            grip.menu.popup(grip, 0, grip.height + 4)
    }

    implicitWidth: size
    implicitHeight: size
    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: grip.title !== "" ? "Move " + grip.title : "Move"
    Accessible.description: "Alt+Up or Alt+Down"
    Accessible.onPressAction: grip.openMenu()

    Keys.onPressed: event => {
        if ([Qt.Key_Space, Qt.Key_Return, Qt.Key_Enter].includes(event.key)
                && (event.modifiers & ~Qt.KeypadModifier) === Qt.NoModifier) {
            event.accepted = true
            grip.openMenu()
            return
        }
        if ((event.key === Qt.Key_Up || event.key === Qt.Key_Down)
                && (event.modifiers & ~Qt.KeypadModifier) === Qt.AltModifier) {
            event.accepted = true
            grip.reorder.step(grip.rowId, event.key === Qt.Key_Up ? -1 : 1)
            // Kept by a list that moves its rows; a list that rebuilds them
            // gives the focus to the new grip of the row.
            if (grip.activeFocus)
                grip.reorder.stepSettled()
        }
    }
    Component.onCompleted: {
        if (grip.rowId !== "" && grip.reorder.steppedId === grip.rowId) {
            grip.forceActiveFocus(Qt.TabFocusReason)
            grip.reorder.stepSettled()
        }
    }

    // The row under a scene position: {index, y, height} in the row's content, or null.
    function rowAt(scenePosition: point): var {
        for (let i = 0; i < grip.rows.count; ++i) {
            const row = grip.rows.itemAt(i)
            if (!row)
                continue
            const p = row.mapFromItem(null, scenePosition.x, scenePosition.y)
            if (p.x >= 0 && p.x < row.width && p.y >= 0 && p.y < row.height)
                return {"index": i, "y": p.y - row.contentTop, "height": row.contentHeight}
        }
        return null
    }

    function aim(scenePosition: point) {
        grip.lastScenePosition = scenePosition
        const hit = grip.rowAt(scenePosition)
        if (hit)
            grip.reorder.aim(hit.index, hit.y, hit.height)
    }

    function finish() {
        if (grip.rowAt(grip.lastScenePosition))
            grip.reorder.drop()
        grip.reorder.end()
    }

    RuleDragHandle {
        anchors.centerIn: parent
        visible: !(grip.dragging && grip.handWhileDragging)
        size: grip.size
        color: grip.color
    }
    QBSymbol {
        anchors.centerIn: parent
        visible: grip.dragging && grip.handWhileDragging
        symbol: "hand.raised"
        size: 12
        color: QB.accentText
    }

    QBFocusRing {
        shown: grip.activeFocus
        inset: 2
        cornerRadius: 3
    }

    DragHandler {
        id: handler
        objectName: "gripDrag"
        target: null
        // No flickable around the list takes the drag over.
        grabPermissions: PointerHandler.CanTakeOverFromAnything
        cursorShape: active ? Qt.ClosedHandCursor : Qt.OpenHandCursor
        onActiveChanged: {
            if (active) {
                grip.reorder.begin(grip.rowId)
                grip.aim(handler.centroid.scenePosition)
            } else {
                grip.finish()
            }
        }
        onCentroidChanged: {
            if (active)
                grip.aim(handler.centroid.scenePosition)
        }
    }
}
