import QtQuick
import Quillbox.Kit

// A view whose left half is guarded against window drags; the right half is
// bare background.
Item {
    required property ViewHost host

    Rectangle {
        objectName: "guarded"
        width: parent.width / 2
        height: parent.height
        color: "#e8e0ff"
        PreventWindowDrag {}
    }
}
