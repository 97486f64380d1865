import QtQuick
import Quillbox.App

// Drags its window, which does not move by its background otherwise.
WindowMover {}
