pragma ComponentBehavior: Bound

import QtQuick
import Quillbox.Design

// A row of keycaps, one per label, left to right; repeated labels all show.
Row {
    id: root

    property var keys: []

    spacing: 3

    Repeater {
        model: root.keys
        QBKeycap {
            required property string modelData
            y: (root.height - height) / 2
            label: modelData
            size: 11
            keyHeight: 18
        }
    }
}
