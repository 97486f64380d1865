import QtQuick
import QtQuick.Controls.Basic
import Quillbox.Design
import Quillbox.Detail

// A text clip's content, selectable: a short text takes its own height (at
// most 260) and scrolls beyond it; rich text and texts of more than 10,000
// characters scroll in a box 260 high. Links in rich text open only for web
// and mail addresses.
//
// Plain and rich text have a text view each, whose format never changes: a
// view switched from rich to plain text would take the new text for the
// old document's HTML source.
PreviewBox {
    id: root

    required property DetailViewModel model
    readonly property bool rich: root.model.preview.previewKind === DetailStates.RichText
    readonly property bool fixedHeight: rich || root.model.preview.previewKind === DetailStates.LongText
    // Rich and long texts: the scrolling text view (12 inset, plain text in
    // 13-pixel monospace, small rich-text runs raised to 13 pixels).
    readonly property bool scrolling: fixedHeight
    readonly property TextEdit shownView: rich ? richView : plainView

    implicitHeight: fixedHeight ? 260 : Math.min(260, shownView.implicitHeight + 28 + 2)

    component PreviewText: TextEdit {
        required property bool scrolling
        x: scrolling ? 12 : 16
        y: scrolling ? 12 : 14
        width: parent ? parent.width - 2 * x : 0
        color: QB.text
        selectedTextColor: QB.onAccent
        selectionColor: QB.accent
        wrapMode: TextEdit.Wrap
        readOnly: true
        selectByMouse: true
        // Read by a screen reader (as plain text).
        Accessible.role: Accessible.StaticText
    }

    Flickable {
        id: flick
        anchors.fill: parent
        contentWidth: width
        contentHeight: root.shownView.implicitHeight + 2 * root.shownView.y
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        // Shown whenever there is more to scroll to.
        ScrollBar.vertical: ScrollBar {
            Accessible.name: "Text"
            policy: ScrollBar.AlwaysOn
            visible: flick.contentHeight > flick.height + 0.5
        }

        PreviewText {
            id: plainView
            objectName: "previewText"
            Accessible.name: root.model.preview.text
            scrolling: root.scrolling
            visible: !root.rich
            textFormat: TextEdit.PlainText
            text: root.rich ? "" : root.model.preview.text
            font: root.model.preview.previewKind === DetailStates.LongText ? QB.monoFont(13) : QB.systemFont(13)
        }
        PreviewText {
            id: richView
            objectName: "previewRichText"
            Accessible.name: root.model.preview.text
            scrolling: root.scrolling
            visible: root.rich
            textFormat: TextEdit.RichText
            text: root.rich ? root.model.preview.richText : ""
            font: QB.systemFont(13)
            onLinkActivated: link => root.model.openLink(link)
        }
    }
}
