import QtQuick

// Drags its window, which does not move by its background otherwise.
MouseArea {
    acceptedButtons: Qt.LeftButton
    onPressed: if (Window.window) Window.window.startSystemMove()
}
