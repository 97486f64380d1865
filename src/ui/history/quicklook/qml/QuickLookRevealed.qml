import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Quillbox.Design
import Quillbox.Detail
import Quillbox.History

// Quick Look's view of a secret shown in clear: its full text, large, under
// a red label, scrolling when it is long.
Flickable {
    id: root
    objectName: "revealed"

    required property QuickLookViewModel look

    clip: true
    contentWidth: width
    contentHeight: revealed.implicitHeight + 40
    boundsBehavior: Flickable.StopAtBounds
    ScrollBar.vertical: ScrollBar { Accessible.name: "Scroll vertically" }

    ColumnLayout {
        id: revealed
        x: 20
        y: 20
        width: root.width - 40
        spacing: 14
        Row {
            spacing: 6
            QBSymbol {
                anchors.verticalCenter: parent.verticalCenter
                symbol: "key.horizontal.fill"
                size: 12
                color: QB.red
            }
            Text {
                text: "Revealed for Quick Look"
                font: QB.systemFont(12, Font.DemiBold)
                color: QB.red
            }
        }
        Rectangle {
            Layout.fillWidth: true
            implicitHeight: secret.implicitHeight + 32
            radius: QB.playful ? 16 : 10
            color: QB.win
            border.color: QB.line2
            border.width: QB.playful ? 2 : 1
            SelectableText {
                id: secret
                objectName: "revealedText"
                x: 16
                y: 16
                width: parent.width - 32
                // Only while it is the view shown.
                text: root.look.contentView === HistoryStates.RevealedContent ? root.look.text : ""
                wrapMode: TextEdit.WrapAnywhere
                font: QB.monoFont(17, Font.DemiBold)
                selectionColor: QB.accentSoft
                selectedTextColor: QB.text
            }
        }
    }
}
