import QtQuick
import QtQuick.Controls.Basic
import Quillbox.Design
import Quillbox.Detail
import Quillbox.Kit
import Quillbox.Sheets
import Quillbox.Transforms

// The inspector of the selected clip, filling the history window's detail
// column: the header row, then a scrolling body with the title, the masked
// state or the clip's preview. The window that hosts it makes its view model
// (over the window's clips, with its clip actions) and moves it to the
// selected clip; every view state starts afresh for another clip. The
// window acts on the model's `copied`, `pasteRequested` and
// `pastePlainRequested`.
Rectangle {
    id: root

    required property DetailViewModel model

    // Sheets and popovers other views bring; their buttons are dimmed until then.
    property bool snippetEditorAvailable: false
    property bool transformPickerAvailable: true
    property bool addTagPopoverAvailable: true

    color: QB.raised
    implicitWidth: 560
    implicitHeight: header.implicitHeight + content.implicitHeight + 28 + actionBar.height

    // An alert follows the open sheet.
    function showAlert(alert: QBAlert, shown: bool) {
        if (shown)
            alert.open()
        else
            alert.close()
    }

    // The previews' pictures.
    DetailImageProviders {}

    // Another clip starts at the top.
    Connections {
        target: root.model
        function onClipIdChanged() {
            body.contentY = 0
        }
    }

    DetailHeader {
        id: header
        objectName: "detailHeader"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        height: 44
        visible: root.model.header.hasClip
        model: root.model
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
        visible: root.model.header.hasClip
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
                visible: root.model.header.concealed
                width: parent.width
                text: root.model.header.maskedTitle
                font: QB.playful ? QB.fredoka(20, Font.DemiBold) : QB.systemFont(20, Font.DemiBold)
                color: QB.text
                elide: Text.ElideRight
                maximumLineCount: 1
                textFormat: Text.PlainText
            }
            MaskedBox {
                objectName: "maskedBox"
                visible: root.model.header.concealed && !root.model.preview.showCard
                width: parent.width
                model: root.model
            }
            // A concealed card number: the card with its last digits only.
            Column {
                objectName: "maskedCard"
                visible: root.model.header.concealed && root.model.preview.showCard
                spacing: 12
                CreditCardView {
                    brand: root.model.preview.cardBrand
                    brandName: root.model.preview.cardBrandName
                    numberText: root.model.preview.cardNumberText
                    revealed: false
                    sourceText: root.model.preview.cardSourceText
                    accessibleName: root.model.preview.cardAccessibleName
                }
                Row {
                    spacing: 8
                    RevealButton {
                        anchors.verticalCenter: parent.verticalCenter
                        help: "Show the full number until you select another item"
                        onClicked: root.model.reveal()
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
                visible: !root.model.header.concealed
                width: parent.width
                model: root.model
            }
            RevealedBanner {
                objectName: "revealedBanner"
                visible: root.model.header.showBanner
                width: parent.width
                model: root.model
            }
            TextPreview {
                objectName: "textPreview"
                visible: root.model.preview.previewKind === DetailStates.PlainText
                         || root.model.preview.previewKind === DetailStates.RichText
                         || root.model.preview.previewKind === DetailStates.LongText
                width: parent.width
                model: root.model
            }
            CreditCardView {
                objectName: "cardPreview"
                visible: root.model.preview.previewKind === DetailStates.Card
                brand: root.model.preview.cardBrand
                brandName: root.model.preview.cardBrandName
                numberText: visible ? root.model.preview.cardNumberText : ""
                revealed: true
                sourceText: root.model.preview.cardSourceText
                accessibleName: root.model.preview.cardAccessibleName
            }
            CodeBlockView {
                objectName: "codePreview"
                visible: root.model.preview.previewKind === DetailStates.Code
                width: parent.width
                // Another clip brings its text and language in one step.
                content: ({ code: visible ? root.model.preview.text : "", language: root.model.preview.languageName })
                wrap: root.model.wrapCode
            }
            LinkPreviewCard {
                objectName: "linkPreview"
                visible: root.model.preview.previewKind === DetailStates.Link
                width: parent.width
                preview: root.model.preview
            }
            ImagePreview {
                objectName: "imagePreview"
                visible: root.model.preview.previewKind === DetailStates.Image
                width: parent.width
                model: root.model
            }
            FilePreview {
                objectName: "filePreview"
                visible: root.model.preview.previewKind === DetailStates.File
                     || root.model.preview.previewKind === DetailStates.FileIcon
                width: parent.width
                preview: root.model.preview
            }
            FileListPreview {
                objectName: "fileListPreview"
                visible: root.model.preview.previewKind === DetailStates.FileList
                width: parent.width
                preview: root.model.preview
            }
            // Made only for a video clip: the media backend starts on first use,
            // not with the window; another clip ends the player.
            Loader {
                id: videoPreview
                objectName: "videoPreview"
                active: root.model.preview.previewKind === DetailStates.Video
                visible: active
                width: parent.width
                height: active ? 300 : 0
                sourceComponent: VideoPlayerView {}
                Binding {
                    target: videoPreview.item
                    property: "filePath"
                    value: root.model.preview.filePath
                }
                Binding {
                    target: videoPreview.item
                    property: "fileExists"
                    value: root.model.preview.fileExists
                }
            }
            ColorPreview {
                objectName: "colorPreview"
                visible: root.model.preview.previewKind === DetailStates.Color
                preview: root.model.preview
            }
            InfoLine {
                objectName: "infoLine"
                width: parent.width
                preview: root.model.preview
            }
            TransformResultView {
                objectName: "transformResult"
                visible: root.model.transform.result.shown
                width: parent.width
                model: root.model.transform.result
                onUndo: root.model.transform.undo()
                onCopyResult: root.model.transform.copyResult()
                onApply: root.model.transform.apply()
            }
            MetadataTable {
                objectName: "metadataTable"
                visible: root.model.preview.showMetadata
                width: parent.width
                preview: root.model.preview
            }
            TagsRow {
                objectName: "tagsRow"
                width: parent.width
                model: root.model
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
        visible: root.model.header.hasClip
        height: visible ? 60 : 0
        model: root.model
        snippetEditorAvailable: root.snippetEditorAvailable
        transformPickerAvailable: root.transformPickerAvailable
    }

    // The transform picker, above the bar's trailing end; it grows to the
    // left when a submenu opens. A dialog to a screen reader, named.
    QBDialog {
        id: transformPopup
        objectName: "transformPopup"
        title: "Transform"
        parent: actionBar
        x: actionBar.width - 24 - width
        y: -height - 6
        padding: 0
        focus: true
        closePolicy: Popup.CloseOnPressOutsideParent
        visible: root.model.openSheet === DetailStates.TransformPicker
        onClosed: root.model.closeSheet(DetailStates.TransformPicker)
        background: Rectangle {
            color: QB.raised
            radius: QB.playful ? 14 : 8
            border.color: QB.line2
            border.width: 1
        }
        TransformPopover {
            color: "transparent"
            model: root.model.transform.picker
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
        onClosed: root.model.closeSheet(DetailStates.PasteUnavailable)
    }

    QBAlert {
        id: deleteAlert
        objectName: "deleteAlert"
        title: "Delete Item?"
        message: "This action cannot be undone."
        confirmText: "Delete"
        destructive: true
        onAccepted: root.model.confirmDelete()
        onClosed: root.model.closeSheet(DetailStates.DeleteConfirmation)
    }
    // The image-text sheet of the clip ("Extract Text from Image").
    OCRResultSheet {
        objectName: "ocrSheet"
        clips: root.model.clips
        clipId: root.model.clipId
        shown: root.model.openSheet === DetailStates.ImageText
        onCopyRequested: text => root.model.copyRecognisedText(text)
        onSaveRequested: text => root.model.saveRecognisedText(text)
        onDismissed: root.model.closeSheet(DetailStates.ImageText)
    }
    Connections {
        target: root.model
        function onOpenSheetChanged() {
            root.showAlert(pasteAlert, root.model.openSheet === DetailStates.PasteUnavailable)
            root.showAlert(deleteAlert, root.model.openSheet === DetailStates.DeleteConfirmation)
        }
    }
}
