import QtQuick
import QtQuick.Layouts
import Quillbox.Design
import Quillbox.Transforms

// A row of the search's matches: the group's title, then the transform's
// with the matched part marked.
TransformMenuRow {
    id: match
    required property TransformPickerViewModel picker
    required property int index
    required property string key
    required property string detail
    required property string symbol
    required property bool rowEnabled
    required property bool highlighted
    required property string titleBefore
    required property string titleMatch
    required property string titleAfter
    // What a screen reader says: the transform and what it would make.
    text: titleBefore + titleMatch + titleAfter
    Accessible.description: detail

    objectName: "match_" + key
    lit: match.highlighted
    dimmed: !rowEnabled
    onClicked: if (match.rowEnabled) match.picker.choose(match.key)
    onEntered: match.picker.hoverSearchRow(match.index)

    contentItem: RowLayout {
        spacing: 6
        QBSymbol {
            symbol: match.symbol
            size: 11
            color: match.highlighted ? QB.onAccent : QB.text3
        }
        // The group's title gives way to the transform's.
        Text {
            text: match.detail
            font: QB.systemFont(13)
            color: match.highlighted ? QB.onAccentDim : QB.text2
            textFormat: Text.PlainText
            elide: Text.ElideRight
            Layout.fillWidth: true
            Layout.minimumWidth: 24
            Layout.maximumWidth: implicitWidth
        }
        QBSymbol {
            symbol: "chevron.right"
            size: 8
            color: match.highlighted ? QB.onAccentDim : QB.text3
        }
        Row {
            Layout.minimumWidth: implicitWidth
            Text {
                text: match.titleBefore
                font: QB.systemFont(13, Font.DemiBold)
                color: match.highlighted ? QB.onAccent : QB.text
                textFormat: Text.PlainText
            }
            Text {
                objectName: "matchedText"
                text: match.titleMatch
                font.family: QB.systemFont(13).family
                font.pointSize: QB.systemFont(13).pointSize
                font.weight: Font.DemiBold
                font.underline: match.highlighted
                color: match.highlighted ? QB.onAccent : QB.accentText
                textFormat: Text.PlainText
                Rectangle {
                    z: -1
                    anchors.fill: parent
                    anchors.margins: -1
                    radius: 3
                    visible: !match.highlighted && match.titleMatch !== ""
                    color: QB.accentSoft
                }
            }
            Text {
                text: match.titleAfter
                font: QB.systemFont(13, Font.DemiBold)
                color: match.highlighted ? QB.onAccent : QB.text
                textFormat: Text.PlainText
            }
        }
        Item {
            Layout.fillWidth: true
        }
        QBSymbol {
            visible: match.highlighted
            symbol: "return"
            size: 10
            color: QB.onAccent
        }
    }
}
