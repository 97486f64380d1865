import QtQuick
import Quillbox.Design

// The colours of a rule tint: "accent", "yellow", "red", "purple", "blue",
// "green", "gray", or "text2" for plain menu entries.
QtObject {
    property string tint

    readonly property color fg: tint === "yellow" ? QB.yellow
                              : tint === "red" ? QB.red
                              : tint === "purple" ? QB.purple
                              : tint === "blue" ? QB.blue
                              : tint === "green" ? QB.green
                              : tint === "gray" ? QB.gray
                              : tint === "text2" ? QB.text2
                              : QB.accent
    readonly property color bg: tint === "yellow" ? QB.yellowSoft
                              : tint === "red" ? QB.redSoft
                              : tint === "purple" ? QB.purpleSoft
                              : tint === "blue" ? QB.blueSoft
                              : tint === "green" ? QB.greenSoft
                              : tint === "gray" ? QB.graySoft
                              : tint === "text2" ? QB.field
                              : QB.accentSoft
}
