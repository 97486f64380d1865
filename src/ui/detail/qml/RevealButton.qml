import QtQuick
import Quillbox.Design

// The small secondary button that reveals a concealed clip.
QBSmallButton {
    id: control

    objectName: "revealButton"
    text: "Reveal"
    symbol: "eye"
    // The pane's keys reveal it; Tab passes it by.
    focusPolicy: Qt.NoFocus
}
