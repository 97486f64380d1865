import QtQuick
import QtQuick.Layouts
import Quillbox.Design
import Quillbox.Transforms

// A row of an open group's submenu: the transform's title, the sample of its
// result for the change-case list, its mark and help.
TransformMenuRow {
    id: member
    required property TransformPickerViewModel picker
    required property int index
    required property string key
    required property string title
    required property string detail
    // What a screen reader says: the transform and what it would make.
    text: title
    Accessible.description: detail
    required property bool rowEnabled
    required property bool highlighted
    required property bool newBadge
    required property string mark
    required property bool markCurrent
    required property string help

    objectName: "member_" + key
    lit: member.highlighted
    dimmed: !rowEnabled
    onClicked: if (member.rowEnabled) member.picker.choose(member.key)
    onEntered: member.picker.hoverSubmenuRow(member.index)
    QBToolTip {
        shown: member.hovered && member.help !== ""
        text: member.help
    }

    contentItem: RowLayout {
        spacing: 8
        Text {
            text: member.title
            font: QB.systemFont(13, member.highlighted ? Font.DemiBold : Font.Normal)
            color: member.highlighted ? QB.onAccent : QB.text
            textFormat: Text.PlainText
            maximumLineCount: 1
            Layout.preferredWidth: member.picker.changeCaseList ? 110 : implicitWidth
        }
        QBSymbol {
            visible: member.picker.changeCaseList
            symbol: "arrow.right"
            size: 8
            color: member.highlighted ? QB.onAccentDim : QB.text3
        }
        Text {
            objectName: "rowPreview"
            visible: member.picker.changeCaseList
            text: member.detail
            font: QB.monoFont(11)
            color: member.highlighted ? QB.onAccent : QB.text3
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            Layout.fillWidth: true
        }
        Item {
            visible: !member.picker.changeCaseList
            Layout.fillWidth: true
        }
        Row {
            visible: member.mark !== ""
            spacing: 3
            QBSymbol {
                anchors.verticalCenter: parent.verticalCenter
                visible: member.markCurrent
                symbol: "checkmark"
                size: 10
                color: member.highlighted ? QB.onAccentDim : QB.text3
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: member.mark
                font: QB.systemFont(member.markCurrent ? 10 : 11)
                color: member.highlighted ? QB.onAccentDim : QB.text3
                textFormat: Text.PlainText
            }
        }
        TransformNewBadge {
            visible: member.newBadge
        }
    }
}
