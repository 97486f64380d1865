import QtQuick

// Keeps a region from moving its window: put it as the first child of the
// guarded item (it fills it, behind the item's other children). Presses that
// no control inside takes end here instead of dragging the window.
MouseArea {
    anchors.fill: parent
    acceptedButtons: Qt.LeftButton | Qt.RightButton
}
