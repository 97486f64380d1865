import QtQuick

// The small secondary button that reveals a concealed clip.
SmallButton {
    id: control

    objectName: "revealButton"
    text: "Reveal"
    symbol: "eye"
}
