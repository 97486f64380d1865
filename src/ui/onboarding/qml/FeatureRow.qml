import QtQuick
import Quillbox.Design

// One feature of the welcome step: a tile in the colours of a content kind,
// the feature's name and what it does.
OnboardingRow {
    property string kind: "text"
    property string description

    subtitle: description
    iconSize: 15
    iconColor: QB.look.kindFg(kind)
    tileColor: QB.look.kindBg(kind)
}
