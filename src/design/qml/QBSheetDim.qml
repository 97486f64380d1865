import QtQuick
import Quillbox.Design

// What dims a window behind a sheet or alert.
Rectangle {
    color: Qt.rgba(0, 0, 0, QB.dark ? 0.45 : 0.25)
}
