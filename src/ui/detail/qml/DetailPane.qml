import QtQuick
import QtQuick.Controls.Basic
import Quillbox.App
import Quillbox.Design
import Quillbox.Detail

// The inspector of the selected clip, filling the history window's detail
// column: the header row, then a scrolling body with the title, the masked
// state or the clip's preview. Give it the window's history view model and
// the selected clip's id; every view state starts afresh for another clip.
// The window acts on `copied` (close), `pasteRequested` and
// `pastePlainRequested`.
Rectangle {
    id: root

    required property QtObject history
    required property string clipId
    readonly property DetailViewModel model: detail

    signal copied()
    signal pasteRequested()
    signal pastePlainRequested()

    color: QB.raised
    implicitWidth: 560
    implicitHeight: header.implicitHeight + content.implicitHeight + 28

    DetailViewModel {
        id: detail
        history: root.history
        clipId: root.clipId
        onCopied: root.copied()
        onPasteRequested: root.pasteRequested()
        onPastePlainRequested: root.pastePlainRequested()
        onClipIdChanged: body.contentY = 0
    }

    DetailHeader {
        id: header
        objectName: "detailHeader"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        height: 44
        visible: detail.hasClip
        model: detail
    }

    Flickable {
        id: body
        objectName: "detailBody"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: header.bottom
        anchors.bottom: parent.bottom
        contentWidth: width
        contentHeight: content.implicitHeight + 28
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        visible: detail.hasClip
        // Shown whenever there is more to scroll to.
        ScrollBar.vertical: ScrollBar {
            policy: ScrollBar.AlwaysOn
            visible: body.contentHeight > body.height + 0.5
        }

        // A press on the body never moves the window.
        PreventWindowDrag {}

        Column {
            id: content
            x: 24
            y: 8
            width: body.width - 48
            spacing: 20

            // Concealed: the masked title and box.
            Text {
                objectName: "maskedTitle"
                visible: detail.concealed
                width: parent.width
                text: detail.maskedTitle
                font: QB.playful ? QB.fredoka(20, Font.DemiBold) : QB.systemFont(20, Font.DemiBold)
                color: QB.text
                elide: Text.ElideRight
                maximumLineCount: 1
                textFormat: Text.PlainText
            }
            MaskedBox {
                objectName: "maskedBox"
                visible: detail.concealed
                width: parent.width
                model: detail
            }

            // Shown: the title, the banner of a masked clip and the preview.
            DetailTitleBlock {
                objectName: "titleBlock"
                visible: !detail.concealed
                width: parent.width
                model: detail
            }
            RevealedBanner {
                objectName: "revealedBanner"
                visible: detail.showBanner
                width: parent.width
                model: detail
            }
            TextPreview {
                objectName: "textPreview"
                visible: detail.previewKind === "text" || detail.previewKind === "richText"
                         || detail.previewKind === "longText" || detail.previewKind === "card"
                width: parent.width
                model: detail
            }
            CodeBlockView {
                objectName: "codePreview"
                visible: detail.previewKind === "code"
                width: parent.width
                code: visible ? detail.text : ""
                language: detail.languageName
                wrap: detail.wrapCode
            }
            LinkPreviewCard {
                objectName: "linkPreview"
                visible: detail.previewKind === "link"
                width: parent.width
                model: detail
            }
            FilePreview {
                objectName: "filePreview"
                visible: detail.previewKind === "file" || detail.previewKind === "video"
                         || detail.previewKind === "fileIcon"
                width: parent.width
                model: detail
            }
            ColorPreview {
                objectName: "colorPreview"
                visible: detail.previewKind === "color"
                model: detail
            }
        }
    }

    DetailAlert {
        id: deleteAlert
        objectName: "deleteAlert"
        title: "Delete Item?"
        message: "This action cannot be undone."
        confirmText: "Delete"
        destructive: true
        onConfirmed: detail.confirmDelete()
        onDismissed: detail.showDeleteConfirmation = false
    }
    Connections {
        target: detail
        function onShowDeleteConfirmationChanged() {
            if (detail.showDeleteConfirmation)
                deleteAlert.open()
            else
                deleteAlert.close()
        }
    }
}
