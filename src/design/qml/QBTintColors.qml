import QtQuick
import Quillbox.Design

// The colours of a QBTint: its colour and the soft fill behind it.
QtObject {
    property int tint: QBTint.Accent

    readonly property color fg: tint === QBTint.Yellow ? QB.yellow
                              : tint === QBTint.Red ? QB.red
                              : tint === QBTint.Purple ? QB.purple
                              : tint === QBTint.Blue ? QB.blue
                              : tint === QBTint.Green ? QB.green
                              : tint === QBTint.Gray ? QB.gray
                              : tint === QBTint.Text2 ? QB.text2
                              : tint === QBTint.Text3 ? QB.text3
                              : QB.accent
    readonly property color bg: tint === QBTint.Yellow ? QB.yellowSoft
                              : tint === QBTint.Red ? QB.redSoft
                              : tint === QBTint.Purple ? QB.purpleSoft
                              : tint === QBTint.Blue ? QB.blueSoft
                              : tint === QBTint.Green ? QB.greenSoft
                              : tint === QBTint.Gray ? QB.graySoft
                              : tint === QBTint.Text2 || tint === QBTint.Text3 ? QB.field
                              : QB.accentSoft
}
