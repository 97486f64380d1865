import QtQuick
import QtQuick.Controls.Basic
import Quillbox.App
import Quillbox.Design
import Quillbox.Detail
import Quillbox.Transforms
import Quillbox.Sheets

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

    // Sheets and popovers other views bring; their buttons are dimmed until then.
    property bool snippetEditorAvailable: false
    property bool transformPickerAvailable: true
    property bool addTagPopoverAvailable: true

    signal copied()
    signal pasteRequested()
    signal pastePlainRequested()

    color: QB.raised
    implicitWidth: 560
    implicitHeight: header.implicitHeight + content.implicitHeight + 28 + actionBar.height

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
        anchors.bottom: actionBar.top
        contentWidth: width
        contentHeight: content.implicitHeight + 28
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        visible: detail.hasClip
        // Shown whenever there is more to scroll to.
        ScrollBar.vertical: ScrollBar {
            Accessible.name: "Details"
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
                visible: detail.concealed && !detail.showCard
                width: parent.width
                model: detail
            }
            // A concealed card number: the card with its last digits only.
            Column {
                objectName: "maskedCard"
                visible: detail.concealed && detail.showCard
                spacing: 12
                CreditCardView {
                    brand: detail.cardBrand
                    brandName: detail.cardBrandName
                    numberText: detail.cardNumberText
                    revealed: false
                    sourceText: detail.cardSourceText
                    accessibleName: detail.cardAccessibleName
                }
                Row {
                    spacing: 8
                    RevealButton {
                        anchors.verticalCenter: parent.verticalCenter
                        help: "Show the full number until you select another item"
                        onClicked: detail.reveal()
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: "Copy and paste still use the full number."
                        font: QB.systemFont(12)
                        color: QB.text2
                    }
                }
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
                         || detail.previewKind === "longText"
                width: parent.width
                model: detail
            }
            CreditCardView {
                objectName: "cardPreview"
                visible: detail.previewKind === "card"
                brand: detail.cardBrand
                brandName: detail.cardBrandName
                numberText: visible ? detail.cardNumberText : ""
                revealed: true
                sourceText: detail.cardSourceText
                accessibleName: detail.cardAccessibleName
            }
            CodeBlockView {
                objectName: "codePreview"
                visible: detail.previewKind === "code"
                width: parent.width
                // Another clip brings its text and language in one step.
                content: ({ code: visible ? detail.text : "", language: detail.languageName })
                wrap: detail.wrapCode
            }
            LinkPreviewCard {
                objectName: "linkPreview"
                visible: detail.previewKind === "link"
                width: parent.width
                model: detail
            }
            ImagePreview {
                objectName: "imagePreview"
                visible: detail.previewKind === "image"
                width: parent.width
                model: detail
            }
            FilePreview {
                objectName: "filePreview"
                visible: detail.previewKind === "file" || detail.previewKind === "fileIcon"
                width: parent.width
                model: detail
            }
            // Made only for a video clip: the media backend starts on first use,
            // not with the window; another clip ends the player.
            Loader {
                id: videoPreview
                objectName: "videoPreview"
                active: detail.previewKind === "video"
                visible: active
                width: parent.width
                height: active ? 300 : 0
                sourceComponent: VideoPlayerView {}
                Binding {
                    target: videoPreview.item
                    property: "filePath"
                    value: detail.filePath
                }
                Binding {
                    target: videoPreview.item
                    property: "fileExists"
                    value: detail.fileExists
                }
            }
            ColorPreview {
                objectName: "colorPreview"
                visible: detail.previewKind === "color"
                model: detail
            }
            InfoLine {
                objectName: "infoLine"
                width: parent.width
                model: detail
            }
            TransformResultView {
                objectName: "transformResult"
                visible: detail.transformResult.shown
                width: parent.width
                model: detail.transformResult
                onUndo: detail.undoTransform()
                onCopyResult: detail.copyTransformResult()
                onApply: detail.applyTransform()
            }
            MetadataTable {
                objectName: "metadataTable"
                visible: detail.showMetadata
                width: parent.width
                model: detail
            }
            TagsRow {
                objectName: "tagsRow"
                width: parent.width
                model: detail
                canOpenAddTag: root.addTagPopoverAvailable
            }
        }
    }

    ActionBar {
        id: actionBar
        objectName: "actionBar"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        visible: detail.hasClip
        height: visible ? 60 : 0
        model: detail
        snippetEditorAvailable: root.snippetEditorAvailable
        transformPickerAvailable: root.transformPickerAvailable
    }

    // The transform picker, above the bar's trailing end; it grows to the
    // left when a submenu opens.
    Popup {
        id: transformPopup
        objectName: "transformPopup"
        parent: actionBar
        x: actionBar.width - 24 - width
        y: -height - 6
        padding: 0
        focus: true
        closePolicy: Popup.CloseOnPressOutsideParent
        visible: detail.showTransformPopover
        onClosed: detail.showTransformPopover = false
        background: Rectangle {
            color: QB.raised
            radius: QB.playful ? 14 : 8
            border.color: QB.line2
            border.width: 1
        }
        TransformPopover {
            color: "transparent"
            model: detail.transformPicker
            active: transformPopup.opened
        }
    }

    // A paste asked for where synthetic keys cannot be sent.
    QBAlert {
        id: pasteAlert
        objectName: "pasteAlert"
        title: "Paste Not Available"
        message: "To paste directly into other apps, Quillbox needs an X11 session with the XTest extension.\n\nThe clip is still copied with Copy; paste it with Ctrl+V."
        cancelText: "OK"
        confirmText: ""
        onClosed: detail.showAccessibilityAlert = false
    }

    QBAlert {
        id: deleteAlert
        objectName: "deleteAlert"
        title: "Delete Item?"
        message: "This action cannot be undone."
        confirmText: "Delete"
        destructive: true
        onAccepted: detail.confirmDelete()
        onClosed: detail.showDeleteConfirmation = false
    }
    // The image-text sheet of the clip ("Extract Text from Image").
    OCRResultSheet {
        objectName: "ocrSheet"
        history: root.history
        clipId: root.clipId
        shown: detail.showOCRSheet
        onCopyRequested: text => detail.copyRecognisedText(text)
        onSaveRequested: text => detail.saveRecognisedText(text)
        onDismissed: detail.showOCRSheet = false
    }
    Connections {
        target: detail
        function onShowAccessibilityAlertChanged() {
            if (detail.showAccessibilityAlert)
                pasteAlert.open()
            else
                pasteAlert.close()
        }
        function onShowDeleteConfirmationChanged() {
            if (detail.showDeleteConfirmation)
                deleteAlert.open()
            else
                deleteAlert.close()
        }
    }
}
