import QtQuick
import Quillbox.Kit

// Drags its window, which does not move by its background otherwise.
WindowMover {}
