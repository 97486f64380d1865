import QtQuick
import QtQuick.Layouts
import Quillbox.Design
import Quillbox.Detail
import Quillbox.History

// Quick Look's file: a large file tile, the file's name, its path (which
// can be selected) and its size, centred.
ColumnLayout {
    id: root

    required property QuickLookViewModel look

    spacing: 12
    Item {
        Layout.fillHeight: true
    }
    QBTypeTile {
        Layout.alignment: Qt.AlignHCenter
        kind: "file"
        size: 72
        iconSize: 32
    }
    Text {
        Layout.fillWidth: true
        visible: root.look.fileName !== ""
        horizontalAlignment: Text.AlignHCenter
        text: root.look.fileName
        textFormat: Text.PlainText
        elide: Text.ElideMiddle
        font: QB.systemFont(15, Font.DemiBold)
        color: QB.text
    }
    SelectableText {
        Layout.fillWidth: true
        visible: root.look.filePath !== ""
        horizontalAlignment: Text.AlignHCenter
        text: root.look.filePath
        wrapMode: TextEdit.WrapAnywhere
        font: QB.monoFont(12)
        color: QB.text2
        selectionColor: QB.accentSoft
        selectedTextColor: QB.text
    }
    Text {
        Layout.fillWidth: true
        horizontalAlignment: Text.AlignHCenter
        text: root.look.formattedSize
        font: QB.systemFont(12)
        color: QB.text3
    }
    Item {
        Layout.fillHeight: true
    }
}
