import QtQuick
import Quillbox.Kit

// A view that takes its host and one view model made by its window's spec.
Item {
    required property ViewHost host
    required property QtObject model
}
