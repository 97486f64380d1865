import QtQuick
import Quillbox.Design

// A glyph on the soft colour of its tint, in a rounded square.
Rectangle {
    id: root

    property string glyph
    property int tint: QBTint.Accent
    property real size: 24
    property real iconSize: 13

    implicitWidth: size
    implicitHeight: size
    width: size
    height: size
    radius: 6
    color: colors.bg

    QBTintColors {
        id: colors
        tint: root.tint
    }

    RuleGlyphView {
        anchors.centerIn: parent
        glyph: root.glyph
        size: root.iconSize
        color: colors.fg
    }
}
