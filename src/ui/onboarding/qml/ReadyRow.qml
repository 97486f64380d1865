import QtQuick
import Quillbox.Design

// One way back to the history on the last step, with an optional accessory
// (key caps) at its end.
OnboardingRow {
    iconSize: 14
    iconColor: QB.accentText
    tileColor: QB.accentSoft
}
