import QtQuick
import QtQuick.Controls.Basic
import Quillbox.Design
import Quillbox.Detail

// A text clip's content, selectable: a short text takes its own height (at
// most 260) and scrolls beyond it; rich text and texts of more than 10,000
// characters scroll in a box 260 high. Links in rich text open only for web
// and mail addresses.
PreviewBox {
    id: root

    required property DetailViewModel model
    readonly property bool fixedHeight: root.model.preview.previewKind === DetailStates.RichText
                                       || root.model.preview.previewKind === DetailStates.LongText
    // Rich and long texts: the scrolling text view (12 inset, plain text in
    // 13-pixel monospace, small rich-text runs raised to 13 pixels).
    readonly property bool scrolling: fixedHeight

    implicitHeight: fixedHeight ? 260 : Math.min(260, textView.implicitHeight + 28 + 2)

    Flickable {
        id: flick
        anchors.fill: parent
        contentWidth: width
        contentHeight: textView.implicitHeight + 2 * textView.y
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        // Shown whenever there is more to scroll to.
        ScrollBar.vertical: ScrollBar {
            Accessible.name: "Text"
            policy: ScrollBar.AlwaysOn
            visible: flick.contentHeight > flick.height + 0.5
        }

        TextEdit {
            id: textView
            objectName: "previewText"
            x: root.scrolling ? 12 : 16
            y: root.scrolling ? 12 : 14
            width: flick.width - 2 * x
            text: root.model.preview.previewKind === DetailStates.RichText ? root.model.preview.richText : root.model.preview.text
            textFormat: root.model.preview.previewKind === DetailStates.RichText ? TextEdit.RichText : TextEdit.PlainText
            font: root.model.preview.previewKind === DetailStates.LongText ? QB.monoFont(13) : QB.systemFont(13)
            color: QB.text
            selectedTextColor: QB.onAccent
            selectionColor: QB.accent
            wrapMode: TextEdit.Wrap
            readOnly: true
            selectByMouse: true
            onLinkActivated: link => root.model.openLink(link)
        }
    }
}
