import QtQuick
import Quillbox.Design
import Quillbox.Detail

// Under a text or code preview: lines, characters, language, rich text.
Row {
    id: root

    required property DetailPreviewModel preview

    visible: root.preview.infoLine !== ""
    spacing: 6
    Accessible.role: Accessible.StaticText
    Accessible.name: root.preview.infoLine

    QBSymbol {
        anchors.verticalCenter: parent.verticalCenter
        symbol: "info.circle"
        size: 12
        color: QB.text3
    }
    Text {
        objectName: "infoLineText"
        anchors.verticalCenter: parent.verticalCenter
        width: root.width - 18
        text: root.preview.infoLine
        textFormat: Text.PlainText
        elide: Text.ElideRight
        font: QB.systemFont(12)
        color: QB.text2
    }
}
