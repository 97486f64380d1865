import QtQuick
import Quillbox.Design

// The small secondary button that reveals a concealed clip.
QBSmallButton {
    id: control

    objectName: "revealButton"
    text: "Reveal"
    symbol: "eye"
    // Tab reaches it (a click gives it no focus).
    focusPolicy: Qt.TabFocus
}
