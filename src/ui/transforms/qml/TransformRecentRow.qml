import QtQuick
import QtQuick.Layouts
import Quillbox.Design
import Quillbox.Transforms

// A row of the transforms used lately; a click chooses the transform, a
// transform that does not apply to the clip is dimmed.
TransformMenuRow {
    id: recent
    required property TransformPickerViewModel picker
    required property int index
    required property string key
    required property string title
    required property string detail
    // What a screen reader says: the transform and what it would make.
    text: title
    Accessible.description: detail
    required property string symbol
    required property bool rowEnabled
    required property bool highlighted

    objectName: "recent_" + key
    lit: recent.highlighted
    dimmed: !rowEnabled
    onClicked: if (recent.rowEnabled) recent.picker.choose(recent.key)
    onEntered: recent.picker.hoverRecent(recent.index)

    contentItem: RowLayout {
        spacing: 8
        QBSymbol {
            symbol: recent.symbol
            size: 11
            color: recent.highlighted ? QB.onAccent : QB.text3
        }
        Text {
            text: recent.title
            font: QB.systemFont(13)
            color: recent.highlighted ? QB.onAccent : QB.text
            textFormat: Text.PlainText
            elide: Text.ElideRight
            Layout.fillWidth: true
        }
        Text {
            text: recent.detail
            font: QB.systemFont(11)
            color: recent.highlighted ? QB.onAccentDim : QB.text3
            textFormat: Text.PlainText
        }
    }
}
