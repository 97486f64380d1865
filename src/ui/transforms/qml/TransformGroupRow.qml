import QtQuick
import QtQuick.Layouts
import Quillbox.Design
import Quillbox.Transforms

// A row of the picker's five groups: symbol, title, count and chevron; a
// click or the pointer opens the group's submenu.
TransformMenuRow {
    id: group
    required property TransformPickerViewModel picker
    required property int index
    required property string key
    required property string title
    required property string detail
    // What a screen reader says: the transform and what it would make.
    text: title
    Accessible.description: detail
    required property string symbol
    required property bool highlighted
    required property bool newBadge

    objectName: "group_" + index
    lit: group.highlighted
    onClicked: group.picker.clickGroup(group.index)
    onEntered: group.picker.hoverGroup(group.index)

    contentItem: RowLayout {
        spacing: 8
        Item {
            implicitWidth: 16
            implicitHeight: 12
            QBSymbol {
                anchors.centerIn: parent
                symbol: group.symbol
                size: 12
                color: group.highlighted ? QB.onAccent : QB.text2
            }
        }
        Text {
            text: group.title
            font: QB.look.uiFont(13, group.highlighted ? Font.DemiBold : Font.Normal)
            color: group.highlighted ? QB.onAccent : QB.text
            textFormat: Text.PlainText
            Layout.fillWidth: true
        }
        TransformNewBadge {
            visible: group.newBadge
        }
        Text {
            text: group.detail
            font: QB.systemFont(12)
            color: group.highlighted ? QB.onAccentDim : QB.text3
            textFormat: Text.PlainText
        }
        QBSymbol {
            symbol: "chevron.right"
            size: 9
            color: group.highlighted ? QB.onAccent : QB.text3
        }
    }
}
