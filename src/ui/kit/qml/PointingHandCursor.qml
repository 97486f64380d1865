import QtQuick

// Pointer feedback on a clickable element: the pointing hand while the
// pointer is over it. Put it inside the element.
HoverHandler {
    cursorShape: Qt.PointingHandCursor
}
