import QtQuick
import Quillbox.Design
import Quillbox.Detail

// A code clip in a rounded box: line numbers on the left, the code in a
// monospaced font with fixed line heights, sideways scrolling while it does
// not wrap, syntax colours once they arrive. It grows to its text's height.
Item {
    id: root

    property string code: ""
    // The detected language's display name; "" when there is none.
    property string language: ""
    // Both at once, {code, language}: a caller that changes both (another
    // clip) sets this, so that the new text is highlighted once, in its own
    // language. Follows `code` and `language` unless set.
    property var content: ({ code: root.code, language: root.language })
    property bool wrap: false
    property int startLine: 1
    property int maxLines: 400
    property int maxLineLength: 1000

    readonly property alias model: model
    readonly property int padding: 12

    implicitWidth: 480
    // An empty text still takes one line.
    readonly property real codeHeight: Math.max(model.lineHeight, codeText.height)

    implicitHeight: codeHeight + 2 * padding

    CodeBlockViewModel {
        id: model
        content: root.content
        wrap: root.wrap
        startLine: root.startLine
        maxLines: root.maxLines
        maxLineLength: root.maxLineLength
        textColor: QB.text
        dark: QB.dark
        font: codeText.font
        document: codeText.textDocument
        gutterDocument: gutterText.textDocument
        onTextChanged: scroller.contentX = 0
    }

    Rectangle {
        anchors.fill: parent
        color: QB.content
        radius: QB.playful ? 16 : 10
        border.color: QB.line
        border.width: 1
    }

    TextEdit {
        id: gutterText
        x: 0
        y: root.padding
        width: model.labelWidth
        readOnly: true
        enabled: false
        // Line numbers are not read out; the code is.
        Accessible.ignored: true
        textFormat: TextEdit.PlainText
        font: QB.monoFont(12)
        color: QB.text3
    }

    CodeScrollView {
        id: scroller
        x: model.gutterWidth
        y: root.padding
        // Inside the box's border, so that long lines stop short of it.
        width: Math.max(0, root.width - model.gutterWidth - 1)
        height: root.codeHeight
        allowsHorizontal: !root.wrap
        contentWidth: codeText.width

        TextEdit {
            id: codeText
            x: -scroller.contentX
            width: root.wrap ? Math.max(40, scroller.width - 14)
                             : Math.max(scroller.width, Math.ceil(model.naturalWidth) + 14)
            readOnly: true
            selectByMouse: true
            selectByKeyboard: true
            textFormat: TextEdit.PlainText
            wrapMode: root.wrap ? TextEdit.Wrap : TextEdit.NoWrap
            font: QB.monoFont(12)
            color: QB.text
            selectionColor: QB.accentSoft
            selectedTextColor: QB.text
            // Read by a screen reader (as plain text).
            Accessible.role: Accessible.StaticText
            Accessible.name: model.text
        }
    }
}
