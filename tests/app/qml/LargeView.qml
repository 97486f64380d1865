import QtQuick
import Quillbox.Kit

// A view of many items, which takes a while to make.
Item {
    required property ViewHost host

    Column {
        Repeater {
            model: 3000
            Rectangle {
                width: 10
                height: 2
                color: index % 2 ? "red" : "blue"
            }
        }
    }
}
