#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// The detail pane's states that its views compare, as enums QML knows by
// name (`DetailStates.Code`), so a misspelt state fails qmllint. Value names
// are unique across the enums: QML looks them up on the namespace.
namespace DetailStates {
Q_NAMESPACE
QML_ELEMENT

// Which preview the pane shows under the title.
enum class PreviewKind {
    NoPreview,  // no clip, a concealed clip, or nothing to draw
    PlainText,
    RichText,
    LongText,   // plain text too long for the growing view: a scrolling one
    Code,
    Link,
    Image,
    File,       // a file with a thumbnail (or its fallback)
    Video,
    FileIcon,   // a file clip without a path: its type's icon
    FileList,   // several files: the first few's thumbnails and every file listed
    Color,
    Card,       // a payment card number, revealed
};
Q_ENUM_NS(PreviewKind)

// A picture decoded off the main thread: a link's, an image clip's or a
// file's thumbnail.
enum class PictureState {
    NoPicture,
    PictureLoading,
    PictureReady,
    PictureFailed,  // undecodable, or the file is not there
};
Q_ENUM_NS(PictureState)

// The recognised-text section of an image clip.
enum class OcrSection {
    NoOcrSection,
    OcrRecognising,
    OcrRecognised,
};
Q_ENUM_NS(OcrSection)

// The action bar's save button.
enum class SaveButton {
    NoSaveButton,
    SaveImageText,  // "Save text as clip"
    SaveSnippet,    // "Save as snippet"
};
Q_ENUM_NS(SaveButton)

// The more menu's way out of the collections the clip was added to by hand.
enum class CollectionRemoval {
    NoRemoval,
    RemovalButton,   // one collection: a plain entry
    RemovalSubmenu,  // several: a submenu of their names
};
Q_ENUM_NS(CollectionRemoval)

// The brand mark a payment card is drawn with.
enum class CardMark {
    Visa,
    Mastercard,
    Amex,
    Discover,
    OtherCard,
};
Q_ENUM_NS(CardMark)

// The sheet, alert or popover that stands over the pane; one at a time.
enum class Sheet {
    NoSheet,
    DeleteConfirmation,
    ImageText,         // the text recognised in the image
    SnippetEditor,     // a new snippet from the clip's text
    PasteUnavailable,  // pastes cannot be sent in this session
    AddTag,
    TransformPicker,
};
Q_ENUM_NS(Sheet)

} // namespace DetailStates
