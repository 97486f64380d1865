import QtQuick
import QtQuick.Layouts
import Quillbox.Transforms
import Quillbox.Design

// The live preview of the highlighted transform: its title and count line,
// and the start of the result in a framed box (three lines at most).
ColumnLayout {
    id: root

    required property TransformPreviewBoxModel box

    spacing: 6

    RowLayout {
        Layout.fillWidth: true
        Text {
            text: root.box.title
            font: QB.look.uiFont(11, Font.DemiBold)
            color: QB.text3
            textFormat: Text.PlainText
            elide: Text.ElideRight
            Layout.fillWidth: true
        }
        Text {
            objectName: "previewCounts"
            text: root.box.counts
            font: QB.systemFont(11)
            color: QB.text3
            textFormat: Text.PlainText
        }
    }
    Rectangle {
        Layout.fillWidth: true
        implicitHeight: shown.implicitHeight + 16
        radius: QB.playful ? 10 : 6
        color: QB.content
        border.color: QB.line
        border.width: QB.playful ? 1.5 : 1

        Text {
            id: shown
            objectName: "previewText"
            x: 8
            y: 8
            width: parent.width - 16
            // A long text's result may still be on its way: a line of room.
            text: root.box.pending ? " " : root.box.text
            font: QB.monoFont(11)
            color: root.box.applicable ? QB.text2 : QB.text3
            textFormat: Text.PlainText
            wrapMode: Text.WrapAnywhere
            maximumLineCount: 3
            elide: Text.ElideRight
        }
    }
}
