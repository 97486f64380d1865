#pragma once

#include "ClipActions.h"
#include "ClipSource.h"
#include "ClipboardItem.h"
#include "CollectionMembershipMenu.h"
#include "DetailDisplay.h"
#include "MetadataTableModel.h"
#include "TextTransform.h"
#include "TransformPickerViewModel.h"
#include "TransformResultModel.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QtQml/qqmlregistration.h>

class PersistentModel;
class TargetAppTracker;

// The state behind the detail pane of the selected clip (`clipId` among the
// clips of its ClipSource): what its header, title block, masked
// state and preview show, the pane's own view state (reveal, code wrapping,
// which sheet or alert is open) and its actions.
//
// Every piece of view state starts afresh when `clipId` names another clip,
// so a revealed clip is concealed again once the selection moves on. The
// values follow every change of the clip in the clips' store context
// (pin, expiry, mask, link preview, recognised text) at once.
//
// While a clip masked in the list and in previews is concealed, nothing of
// its clear text is offered: no title, preview, edit or snippet sheet.
//
// Actions that belong to the history window (copy and close, paste, plain
// paste) are signals for the window to act on; the others go to the clip
// actions the window hands in. The window makes the pane's view model; the
// pane never sees the window. Main thread only.
class DetailViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The window that hosts the detail pane makes its view model")

    // ---- inputs ----
    Q_PROPERTY(QString clipId READ clipId WRITE setClipId NOTIFY clipIdChanged)
    // The window's clips, for the sheets the pane opens over its clip.
    Q_PROPERTY(ClipSource *clips READ clips CONSTANT)

    // ---- the clip ----
    Q_PROPERTY(bool hasClip READ hasClip NOTIFY changed)
    // Display kind: "text", "link", "image", "code", "file" or "color".
    Q_PROPERTY(QString kind READ kind NOTIFY changed)
    // Stored type: "plainText", "richText", "image", "file", "color" or "link".
    Q_PROPERTY(QString clipType READ clipType NOTIFY changed)

    // ---- header ----
    Q_PROPERTY(QString copiedFromText READ copiedFromText NOTIFY changed)
    // The line in two pieces: where from, and the time that is never cut.
    Q_PROPERTY(QString copiedFromSource READ copiedFromSource NOTIFY changed)
    Q_PROPERTY(QString copiedFromTime READ copiedFromTime NOTIFY changed)
    Q_PROPERTY(bool isPinned READ isPinned NOTIFY changed)
    Q_PROPERTY(bool hasExpiry READ hasExpiry NOTIFY changed)
    Q_PROPERTY(bool canEdit READ canEdit NOTIFY changed)
    // Entries of the more menu.
    Q_PROPERTY(bool canCopyAsPlainText READ canCopyAsPlainText NOTIFY changed)
    Q_PROPERTY(bool canOpenInBrowser READ canOpenInBrowser NOTIFY changed)
    Q_PROPERTY(bool canViewInFiles READ canViewInFiles NOTIFY changed)
    Q_PROPERTY(bool canExtractText READ canExtractText NOTIFY changed)
    Q_PROPERTY(bool canSaveAsSnippet READ canSaveAsSnippet NOTIFY changed)
    // The collection entries: shown when smart collections exist; "Add to
    // collection" with one map per collection (name, symbol, enabled); the
    // way out of the collections the clip was added to by hand: "none",
    // "button" or "submenu", with its title and the collections' names.
    Q_PROPERTY(bool hasCollections READ hasCollections NOTIFY changed)
    Q_PROPERTY(QString collectionAddTitle READ collectionAddTitle NOTIFY changed)
    Q_PROPERTY(QVariantList collectionAddEntries READ collectionAddEntries NOTIFY changed)
    Q_PROPERTY(QString collectionRemoveStyle READ collectionRemoveStyle NOTIFY changed)
    Q_PROPERTY(QString collectionRemoveTitle READ collectionRemoveTitle NOTIFY changed)
    Q_PROPERTY(QStringList collectionRemoveEntries READ collectionRemoveEntries NOTIFY changed)

    // ---- title block ----
    Q_PROPERTY(QString title READ title NOTIFY changed)
    // The shortened web address under a link's title; empty: no address row.
    Q_PROPERTY(QString linkAddress READ linkAddress NOTIFY changed)
    // The address row opens its address (http, https or mailto only).
    Q_PROPERTY(bool linkAddressOpens READ linkAddressOpens NOTIFY changed)
    // "1920 × 1080 · 2.1 MB" beside an image's title.
    Q_PROPERTY(QString imageFacts READ imageFacts NOTIFY changed)
    // Display name of a code clip's detected language; empty for none.
    Q_PROPERTY(QString languageName READ languageName NOTIFY changed)
    // The badge dot's colour; invalid: the palette's green.
    Q_PROPERTY(QColor languageColor READ languageColor NOTIFY changed)
    Q_PROPERTY(bool wrapCode READ wrapCode WRITE setWrapCode NOTIFY wrapCodeChanged)

    // ---- masked and revealed ----
    Q_PROPERTY(bool concealed READ concealed NOTIFY changed)
    Q_PROPERTY(QString maskedTitle READ maskedTitle NOTIFY changed)
    Q_PROPERTY(bool showBanner READ showBanner NOTIFY changed)
    Q_PROPERTY(QString bannerText READ bannerText NOTIFY changed)
    Q_PROPERTY(bool bannerCanHide READ bannerCanHide NOTIFY changed)
    // The trimmed text of a payment-card clip; empty for any other clip.
    Q_PROPERTY(QString cardNumber READ cardNumber NOTIFY changed)

    // ---- preview ----
    // "text", "richText", "longText", "code", "link", "image", "file",
    // "video", "fileIcon", "color" or "none" (also while concealed).
    Q_PROPERTY(QString previewKind READ previewKind NOTIFY changed)
    // The clip's text (its preview when the content is no text).
    Q_PROPERTY(QString text READ text NOTIFY changed)
    // Rich text as Qt rich text (HTML).
    Q_PROPERTY(QString richText READ richText NOTIFY changed)
    Q_PROPERTY(QString filePath READ filePath NOTIFY changed)
    Q_PROPERTY(QString fileExtension READ fileExtension NOTIFY changed)
    Q_PROPERTY(QString fileIconSource READ fileIconSource NOTIFY changed)
    Q_PROPERTY(QColor colorSwatch READ colorSwatch NOTIFY changed)
    Q_PROPERTY(QString colorName READ colorName NOTIFY changed)
    Q_PROPERTY(QString colorHex READ colorHex NOTIFY changed)
    Q_PROPERTY(QString colorRgb READ colorRgb NOTIFY changed)
    Q_PROPERTY(QString colorHsl READ colorHsl NOTIFY changed)

    // ---- link card ----
    Q_PROPERTY(bool showLinkCard READ showLinkCard NOTIFY changed)
    Q_PROPERTY(QString linkHost READ linkHost NOTIFY changed)
    // Title of the placeholder and of the site line (may be empty).
    Q_PROPERTY(QString linkTitle READ linkTitle NOTIFY changed)
    Q_PROPERTY(QString linkDescription READ linkDescription NOTIFY changed)
    // "none" (no image data), "loading", "ready" or "undecodable".
    Q_PROPERTY(QString linkImageState READ linkImageState NOTIFY changed)
    Q_PROPERTY(QString linkImageSource READ linkImageSource NOTIFY changed)

    // ---- sheets and alerts ----
    // Card numbers: the drawn card (masked while concealed, which shows no
    // more of the number than its last digits).
    Q_PROPERTY(bool showCard READ showCard NOTIFY changed)
    Q_PROPERTY(bool cardRevealed READ cardRevealed NOTIFY changed)
    Q_PROPERTY(QString cardBrand READ cardBrand NOTIFY changed)
    Q_PROPERTY(QString cardBrandName READ cardBrandName NOTIFY changed)
    Q_PROPERTY(QString cardNumberText READ cardNumberText NOTIFY changed)
    Q_PROPERTY(QString cardAccessibleName READ cardAccessibleName NOTIFY changed)
    // "Copied from Firefox" or "Copied card number".
    Q_PROPERTY(QString cardSourceText READ cardSourceText NOTIFY changed)

    // Image clips: the picture ("none", "loading", "ready", "undecodable")
    // and the recognised-text section ("full", "recognising" or "none").
    Q_PROPERTY(QString imageState READ imageState NOTIFY changed)
    Q_PROPERTY(QString imageSource READ imageSource NOTIFY changed)
    Q_PROPERTY(QString ocrSection READ ocrSection NOTIFY changed)
    Q_PROPERTY(QString recognisedText READ recognisedText NOTIFY changed)
    // "87% confidence", or "" for no pill.
    Q_PROPERTY(QString confidenceText READ confidenceText NOTIFY changed)
    Q_PROPERTY(QString ocrLanguage READ ocrLanguage NOTIFY changed)
    // The first two addresses (shortened) and three colours found.
    Q_PROPERTY(QStringList ocrLinks READ ocrLinks NOTIFY changed)
    Q_PROPERTY(QStringList ocrColors READ ocrColors NOTIFY changed)

    // File clips: the thumbnail ("none", "loading", "ready", "unavailable").
    Q_PROPERTY(QString thumbnailState READ thumbnailState NOTIFY changed)
    Q_PROPERTY(QString thumbnailSource READ thumbnailSource NOTIFY changed)
    Q_PROPERTY(bool fileExists READ fileExists NOTIFY changed)

    // Under the preview: the info line ("" hides it), the metadata table and
    // the tags row.
    Q_PROPERTY(QString infoLine READ infoLine NOTIFY changed)
    Q_PROPERTY(bool showMetadata READ showMetadata NOTIFY changed)
    Q_PROPERTY(MetadataTableModel *metadata READ metadata CONSTANT)
    Q_PROPERTY(QStringList tags READ tags NOTIFY changed)
    Q_PROPERTY(bool canAddTag READ canAddTag NOTIFY changed)

    // The action bar.
    Q_PROPERTY(QString targetAppName READ targetAppName NOTIFY changed)
    // "Paste to Firefox" (wide bar) and "Paste" (narrower).
    Q_PROPERTY(QString pasteTitle READ pasteTitle NOTIFY changed)
    Q_PROPERTY(QString pasteShortTitle READ pasteShortTitle NOTIFY changed)
    Q_PROPERTY(QString pasteHelp READ pasteHelp NOTIFY changed)
    Q_PROPERTY(bool showPlainTextButton READ showPlainTextButton NOTIFY changed)
    // "ocrText" (Save text as clip), "snippet" (Save as snippet) or "".
    Q_PROPERTY(QString saveButton READ saveButton NOTIFY changed)
    Q_PROPERTY(bool showTransformButton READ showTransformButton NOTIFY changed)
    Q_PROPERTY(QString transformContextLabel READ transformContextLabel NOTIFY changed)

    Q_PROPERTY(bool showDeleteConfirmation READ showDeleteConfirmation WRITE setShowDeleteConfirmation NOTIFY
                   showDeleteConfirmationChanged)
    Q_PROPERTY(bool showEditSheet READ showEditSheet WRITE setShowEditSheet NOTIFY showEditSheetChanged)
    Q_PROPERTY(bool showOCRSheet READ showOCRSheet WRITE setShowOCRSheet NOTIFY showOCRSheetChanged)
    Q_PROPERTY(bool showSnippetEditor READ showSnippetEditor WRITE setShowSnippetEditor NOTIFY
                   showSnippetEditorChanged)
    Q_PROPERTY(bool showAccessibilityAlert READ showAccessibilityAlert WRITE setShowAccessibilityAlert NOTIFY
                   showAccessibilityAlertChanged)
    Q_PROPERTY(bool showAddTagPopover READ showAddTagPopover WRITE setShowAddTagPopover NOTIFY
                   showAddTagPopoverChanged)
    Q_PROPERTY(bool showTransformPopover READ showTransformPopover WRITE setShowTransformPopover NOTIFY
                   showTransformPopoverChanged)
    // The last transform's record (none while concealed): its transform's
    // raw value and display name, the text before and after, whether applied.
    Q_PROPERTY(bool hasTransformPreview READ hasTransformPreview NOTIFY transformPreviewChanged)
    Q_PROPERTY(QString transformId READ transformId NOTIFY transformPreviewChanged)
    Q_PROPERTY(QString transformName READ transformName NOTIFY transformPreviewChanged)
    Q_PROPERTY(QString transformBefore READ transformBefore NOTIFY transformPreviewChanged)
    Q_PROPERTY(QString transformAfter READ transformAfter NOTIFY transformPreviewChanged)
    Q_PROPERTY(bool transformApplied READ transformApplied NOTIFY transformPreviewChanged)
    // The picker (started afresh whenever its popover is shown), and what
    // the result panel shows of the record.
    Q_PROPERTY(TransformPickerViewModel *transformPicker READ transformPicker CONSTANT)
    Q_PROPERTY(TransformResultModel *transformResult READ transformResult CONSTANT)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY errorMessageChanged)

public:
    // Size in pixels the link picture is decoded to cover.
    static constexpr QSize linkImageBox{1200, 360};
    // Size in pixels an image clip and a file's thumbnail are decoded to fit.
    static constexpr QSize imageBox{1200, 412};
    static constexpr QSize thumbnailBox{1200, 1200};

    // The pane over these clips, acting through these actions (either may
    // be null: the pane is then empty, or its actions do nothing).
    explicit DetailViewModel(ClipSource *clips = nullptr, ClipActions *actions = nullptr, QObject *parent = nullptr);
    ~DetailViewModel() override;

    ClipSource *clips() const { return m_clips; }
    QString clipId() const { return m_clipId; }
    void setClipId(const QString &clipId);
    ClipboardItemPtr clip() const { return m_clip; }
    // The paste target's name comes from this tracker (none until one is set).
    void setTargetAppTracker(TargetAppTracker *tracker);

    // ---- actions ----
    Q_INVOKABLE void togglePin();
    // Opens the delete alert for an unpinned clip; nothing for a pinned one.
    Q_INVOKABLE void requestDelete();
    // The alert's "Delete".
    Q_INVOKABLE void confirmDelete();
    Q_INVOKABLE void requestEdit();
    // The edit sheet's save.
    Q_INVOKABLE void saveEdit(const QString &text);
    // Expires the clip `seconds` from now (saved at once); sends "expirySet".
    Q_INVOKABLE void setExpiry(double seconds, const QString &label);
    Q_INVOKABLE void removeExpiry();
    // The more menu: copy (the window copies and closes).
    Q_INVOKABLE void copy();
    Q_INVOKABLE void copyAsPlainText();
    Q_INVOKABLE void openInBrowser();
    Q_INVOKABLE void viewInFiles();
    Q_INVOKABLE void extractText();
    Q_INVOKABLE void saveAsSnippet();
    // Adds the clip to the collection at this place of collectionAddEntries,
    // or takes it out of the one at this place of collectionRemoveEntries.
    Q_INVOKABLE void addToCollection(int index);
    Q_INVOKABLE void removeFromCollection(int index);
    // The snippet editor's save: a new snippet in the history's store. The
    // editor closes on success; a failure is rolled back and its reason
    // returned (empty on success) for the editor, which stays open, to show.
    Q_INVOKABLE QString saveSnippet(const QString &title, const QString &content, const QString &collectionName,
                                    int shortcutIndex = -1);
    // The image-text sheet: the text onto the clipboard as a copy the capture
    // takes in, or stored as a new clip.
    Q_INVOKABLE void copyRecognisedText(const QString &text);
    Q_INVOKABLE void saveRecognisedText(const QString &text);
    // Opens a link of the preview (address row, rich text) when its scheme
    // is http, https or mailto; false (and nothing opened) otherwise.
    Q_INVOKABLE bool openLink(const QString &url);
    Q_INVOKABLE void openLinkAddress();
    Q_INVOKABLE void reveal();
    Q_INVOKABLE void hide();
    // Puts `text` on the clipboard without the capture recording it.
    Q_INVOKABLE void copySilently(const QString &text);
    // The action bar: paste and plain paste (the window performs them; an
    // alert when pastes cannot be sent here), Save text as clip.
    Q_INVOKABLE void paste();
    Q_INVOKABLE void pastePlain();
    Q_INVOKABLE void saveTextAsClip();
    // The recognised-text section's "Copy text": a copy the capture takes in.
    Q_INVOKABLE void copyExtractedText();
    // The transform picker's choice (a transform's raw value): closes the
    // picker and records the clip's text before and after; nothing is written.
    Q_INVOKABLE bool chooseTransform(const QString &transformId);
    // The result panel: Undo (puts the text back, silently, when applied),
    // Copy result (silent) and Apply (a plain write the capture records).
    Q_INVOKABLE void undoTransform();
    Q_INVOKABLE void copyTransformResult();
    Q_INVOKABLE void applyTransform();
    // The tags row: adds a tag (1 to 30 characters, not on the clip in any
    // case, at most 10) in a colour for every clip, or removes one; saved.
    Q_INVOKABLE bool addTag(const QString &name, const QString &colorName);
    Q_INVOKABLE void removeTag(const QString &name);

    bool hasClip() const { return m_clip != nullptr; }
    QString kind() const { return m_kind; }
    QString clipType() const;
    QString copiedFromText() const { return m_copiedFrom.source + m_copiedFrom.time; }
    QString copiedFromSource() const { return m_copiedFrom.source; }
    QString copiedFromTime() const { return m_copiedFrom.time; }
    bool isPinned() const { return m_clip && m_clip->isPinned(); }
    bool hasExpiry() const { return m_clip && m_clip->expiresAt().has_value(); }
    bool canEdit() const;
    bool canCopyAsPlainText() const;
    bool canOpenInBrowser() const;
    bool canViewInFiles() const;
    bool canExtractText() const;
    bool canSaveAsSnippet() const;
    CollectionMembershipMenu *collectionMenu() const { return m_collectionMenu; }
    bool hasCollections() const { return m_collectionMenu != nullptr; }
    QString collectionAddTitle() const;
    QVariantList collectionAddEntries() const;
    QString collectionRemoveStyle() const;
    QString collectionRemoveTitle() const;
    QStringList collectionRemoveEntries() const;
    QString title() const { return m_title; }
    QString linkAddress() const { return m_linkAddress; }
    bool linkAddressOpens() const { return m_linkURL.has_value(); }
    QString imageFacts() const { return m_imageFacts; }
    QString languageName() const { return m_languageName; }
    QColor languageColor() const { return m_languageColor; }
    bool wrapCode() const { return m_wrapCode; }
    void setWrapCode(bool wrap);
    bool concealed() const;
    QString maskedTitle() const { return m_maskedTitle; }
    bool showBanner() const;
    QString bannerText() const;
    bool bannerCanHide() const;
    QString cardNumber() const { return m_cardNumber; }
    QString previewKind() const;
    QString text() const { return m_text; }
    QString richText() const { return m_richText; }
    QString filePath() const { return m_filePath; }
    QString fileExtension() const { return m_fileExtension; }
    QString fileIconSource() const;
    QColor colorSwatch() const { return m_colorSwatch; }
    QString colorName() const { return m_colorName; }
    QString colorHex() const { return m_colorHex; }
    QString colorRgb() const { return m_colorRgb; }
    QString colorHsl() const { return m_colorHsl; }
    bool showLinkCard() const { return m_linkCard.shown; }
    QString linkHost() const { return m_linkCard.host; }
    QString linkTitle() const { return m_linkCard.title; }
    QString linkDescription() const { return m_linkCard.description; }
    QString linkImageState() const { return m_linkImageState; }
    QString linkImageSource() const;

    bool showDeleteConfirmation() const { return m_showDeleteConfirmation; }
    void setShowDeleteConfirmation(bool show);
    bool showEditSheet() const { return m_showEditSheet; }
    void setShowEditSheet(bool show);
    bool showOCRSheet() const { return m_showOCRSheet; }
    void setShowOCRSheet(bool show);
    bool showSnippetEditor() const { return m_showSnippetEditor; }
    void setShowSnippetEditor(bool show);
    bool showAccessibilityAlert() const { return m_showAccessibilityAlert; }
    void setShowAccessibilityAlert(bool show);
    QString errorMessage() const { return m_errorMessage; }
    bool showAddTagPopover() const { return m_showAddTagPopover; }
    void setShowAddTagPopover(bool show);
    bool showTransformPopover() const { return m_showTransformPopover; }
    void setShowTransformPopover(bool show);

    bool hasTransformPreview() const { return m_transform.has_value() && !concealed(); }
    QString transformId() const { return hasTransformPreview() ? m_transform->transform.rawValue() : QString(); }
    QString transformName() const { return hasTransformPreview() ? m_transform->transform.displayName() : QString(); }
    QString transformBefore() const { return hasTransformPreview() ? m_transform->before : QString(); }
    QString transformAfter() const { return hasTransformPreview() ? m_transform->after : QString(); }
    bool transformApplied() const { return hasTransformPreview() && m_transform->applied; }
    TransformPickerViewModel *transformPicker() const { return m_transformPicker; }
    TransformResultModel *transformResult() const { return m_transformResult; }

    bool showCard() const { return !m_cardNumber.isEmpty(); }
    bool cardRevealed() const { return !concealed(); }
    QString cardBrand() const;
    QString cardBrandName() const;
    QString cardNumberText() const;
    QString cardAccessibleName() const;
    QString cardSourceText() const;

    QString imageState() const { return m_imageState; }
    QString imageSource() const;
    QString ocrSection() const;
    QString recognisedText() const { return concealed() ? QString() : m_recognisedText; }
    QString confidenceText() const { return m_confidenceText; }
    QString ocrLanguage() const { return m_ocrLanguage; }
    QStringList ocrLinks() const { return m_ocrLinks; }
    QStringList ocrColors() const { return m_ocrColors; }
    QString thumbnailState() const { return m_thumbnailState; }
    QString thumbnailSource() const;
    bool fileExists() const { return m_fileExists; }

    QString infoLine() const;
    bool showMetadata() const { return m_clip && m_kind != QLatin1String("code") && m_kind != QLatin1String("image"); }
    MetadataTableModel *metadata() const { return m_metadata; }
    QStringList tags() const { return m_clip ? m_clip->tags() : QStringList(); }
    bool canAddTag() const { return m_clip && m_clip->tags().size() < 10; }

    QString targetAppName() const;
    QString pasteTitle() const;
    QString pasteShortTitle() const;
    QString pasteHelp() const;
    bool showPlainTextButton() const { return m_clip && m_kind != QLatin1String("file") && m_kind != QLatin1String("color"); }
    QString saveButton() const;
    bool showTransformButton() const;
    QString transformContextLabel() const;

Q_SIGNALS:
    void clipIdChanged();
    // Any value derived from the clip or the reveal state changed.
    void changed();
    void wrapCodeChanged();
    void showDeleteConfirmationChanged();
    void showEditSheetChanged();
    void showOCRSheetChanged();
    void showSnippetEditorChanged();
    void showAccessibilityAlertChanged();
    void errorMessageChanged();
    void showAddTagPopoverChanged();
    void showTransformPopoverChanged();
    void transformPreviewChanged();
    // For the history window: the clip was copied (the window closes), and
    // the two pastes it performs.
    void copied();
    void pasteRequested();
    void pastePlainRequested();

private:
    void resetViewState();
    void lookUpClip();
    void refresh();
    void objectChanged(PersistentModel *model, int field);
    void requestLinkImage();
    void linkImageFinished(const QString &key);
    void requestPreviewImages();
    void imageFinished(const QString &key);
    bool pasteAllowed();
    void setErrorMessage(const QString &message);
    bool saveContext(const QString &failure);
    bool isTextType() const;

    QPointer<ClipSource> m_clips;
    QPointer<ClipActions> m_actions;
    QString m_clipId;
    ClipboardItemPtr m_clip;
    quint64 m_clipRevision = 0;
    QMetaObject::Connection m_contextConnection;

    // view state
    std::optional<QUuid> m_revealedItemID;
    bool m_wrapCode = false;
    bool m_showDeleteConfirmation = false;
    bool m_showEditSheet = false;
    bool m_showOCRSheet = false;
    bool m_showSnippetEditor = false;
    bool m_showAccessibilityAlert = false;
    bool m_showAddTagPopover = false;
    bool m_showTransformPopover = false;
    struct TransformRecord {
        TextTransform transform;
        QString before;
        QString after;
        bool applied = false;
    };
    std::optional<TransformRecord> m_transform;
    TransformPickerViewModel *m_transformPicker = nullptr;
    TransformResultModel *m_transformResult = nullptr;
    void updateTransformPicker();
    void setTransformRecord(std::optional<TransformRecord> record);
    QString m_errorMessage;

    // derived from the clip
    QString m_kind = QStringLiteral("text");
    DetailDisplay::CopiedFrom m_copiedFrom;
    QString m_title;
    QString m_maskedTitle;
    QString m_linkAddress;
    std::optional<QUrl> m_linkURL;
    QString m_imageFacts;
    QString m_languageName;
    QColor m_languageColor;
    QString m_cardNumber;
    QString m_textPreviewKind;  // "text", "richText" or "longText" for text clips
    QString m_text;
    QString m_richText;
    QString m_filePath;
    QString m_fileExtension;
    bool m_hasColorValue = false;
    QColor m_colorSwatch;
    QString m_colorName, m_colorHex, m_colorRgb, m_colorHsl;
    DetailDisplay::LinkCard m_linkCard;
    QString m_linkImageKey;
    QString m_linkImageState = QStringLiteral("none");
    CollectionMembershipMenu *m_collectionMenu = nullptr;
    QString m_imageKey;
    QString m_imageState = QStringLiteral("none");
    QString m_recognisedText;
    QString m_confidenceText;
    QString m_ocrLanguage;
    QStringList m_ocrLinks;
    QStringList m_ocrColors;
    QString m_thumbnailKey;
    bool m_fileExists = false;
    QString m_thumbnailState = QStringLiteral("none");
    MetadataTableModel *m_metadata = nullptr;
    QPointer<TargetAppTracker> m_tracker;
    QMetaObject::Connection m_trackerConnection;
};
