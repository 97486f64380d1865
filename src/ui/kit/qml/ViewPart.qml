import QtQuick
import Quillbox.Kit

// A region of a view, made from `component` into this item and filling it.
// While `asynchronous` it is made a slice at a time between events (the
// engine's incubation controller sets them); when `asynchronous` ends before
// it is there, it is made at once. Unlike a Loader it is no focus scope, and
// its component is made in the context it was declared in, so a bound one
// (ComponentBehavior: Bound) reads the ids around it.
Item {
    id: part

    required property Component component
    property bool asynchronous: false
    // The region, once made.
    property Item item: null
    // Made, or found not to be makeable (a warning says so): nothing is
    // left to wait for.
    property bool ready: false
    property var incubator: null

    // While `asynchronous`, it is made a slice at a time between events also
    // when no window is being made (a view made again at a theme change while
    // its window is hidden): without an incubation controller the engine
    // makes it at once, in one block.
    IncubationHold {
        id: slices
    }

    function take(object: Item) {
        object.anchors.fill = part
        part.item = object
        part.incubator = null
        part.ready = true
        slices.active = false
    }
    function fail() {
        console.warn("The part", part.objectName, "of", part.parent, "could not be made")
        part.incubator = null
        part.ready = true
        slices.active = false
    }
    onAsynchronousChanged: {
        if (!part.asynchronous && part.incubator)
            part.incubator.forceCompletion()
    }
    Component.onCompleted: {
        slices.active = part.asynchronous
        const incubator = part.component.incubateObject(part, {}, part.asynchronous ? Qt.Asynchronous : Qt.Synchronous)
        if (incubator.status === Component.Ready) {
            part.take(incubator.object)
            return
        }
        if (incubator.status === Component.Error) {
            part.fail()
            return
        }
        part.incubator = incubator
        incubator.onStatusChanged = status => {
            if (status === Component.Ready)
                part.take(incubator.object)
            else if (status === Component.Error)
                part.fail()
        }
    }
    // Ended while its region is being made: the region goes too.
    Component.onDestruction: {
        const incubator = part.incubator
        if (!incubator)
            return
        part.incubator = null
        incubator.forceCompletion()
        if (incubator.object)
            incubator.object.destroy()
    }
}
