#include "DetailViewModel.h"

#include "AnalyticsService.h"
#include "CardBrand.h"
#include "CodeDetector.h"
#include "CollectionMembershipMenu.h"
#include "ColorFormats.h"
#include "ContentDetector.h"
#include "ContentKindCache.h"
#include "DetailFormat.h"
#include "DynamicColor.h"
#include "FileTypeIcon.h"
#include "ItemDisplay.h"
#include "ModelContext.h"
#include "PasteCapability.h"
#include "PasteHelper.h"
#include "Pasteboard.h"
#include "PreviewImageCache.h"
#include "RuleEffects.h"
#include "SmartCollection.h"
#include "TagManager.h"
#include "TargetAppTracker.h"
#include "RecentTransforms.h"
#include "TextTransformer.h"
#include "Snippet.h"
#include "StoreError.h"
#include "Text.h"
#include "UrlOpener.h"
#include "WebLink.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QQmlEngine>

namespace {

// Plain text longer than this is shown in the scrolling text view.
constexpr qsizetype kLongTextCharacters = 10000;

const QStringList &videoExtensions()
{
    static const QStringList list{QStringLiteral("mp4"), QStringLiteral("mov"), QStringLiteral("m4v"),
                                  QStringLiteral("avi"), QStringLiteral("mkv"), QStringLiteral("webm")};
    return list;
}

} // namespace

DetailViewModel::DetailViewModel(ClipSource *clips, ClipActions *actions, QObject *parent)
    : QObject(parent), m_clips(clips), m_actions(actions), m_metadata(new MetadataTableModel(this))
{
    connect(&PreviewImageCache::shared(), &PreviewImageCache::finished, this, &DetailViewModel::linkImageFinished);
    connect(&PreviewImageCache::shared(), &PreviewImageCache::finished, this, &DetailViewModel::imageFinished);
    m_transformResult = new TransformResultModel(this);
    m_transformPicker = new TransformPickerViewModel({}, {}, {}, {}, this);
    connect(m_transformPicker, &TransformPickerViewModel::chosen, this, &DetailViewModel::chooseTransform);
    connect(m_transformPicker, &TransformPickerViewModel::closeRequested, this,
            [this] { setShowTransformPopover(false); });
    connect(this, &DetailViewModel::showTransformPopoverChanged, this, &DetailViewModel::updateTransformPicker);
    connect(this, &DetailViewModel::transformPreviewChanged, this, [this] {
        m_transformResult->show(transformId(), transformBefore(), transformAfter(), transformApplied());
    });
    if (m_clips) {
        // The window reads its clips again or drops some: find the clip's object again.
        connect(m_clips, &ClipSource::clipsChanged, this, &DetailViewModel::lookUpClip);
        if (ModelContext *context = m_clips->modelContext())
            m_contextConnection =
                connect(context, &ModelContext::objectChanged, this, &DetailViewModel::objectChanged);
    }
    lookUpClip();
}

DetailViewModel::~DetailViewModel() = default;

void DetailViewModel::setTargetAppTracker(TargetAppTracker *tracker)
{
    if (m_tracker == tracker)
        return;
    disconnect(m_trackerConnection);
    m_tracker = tracker;
    if (m_tracker)
        m_trackerConnection = connect(m_tracker, &TargetAppTracker::targetChanged, this, &DetailViewModel::changed);
    Q_EMIT changed();
}

void DetailViewModel::setClipId(const QString &clipId)
{
    if (m_clipId == clipId)
        return;
    m_clipId = clipId;
    Q_EMIT clipIdChanged();
    // Another clip: a new pane, every view state at its start.
    resetViewState();
    lookUpClip();
}

void DetailViewModel::resetViewState()
{
    m_revealedItemID.reset();
    setWrapCode(false);
    setShowDeleteConfirmation(false);
    setShowEditSheet(false);
    setShowOCRSheet(false);
    setShowSnippetEditor(false);
    setShowAccessibilityAlert(false);
    setShowAddTagPopover(false);
    setShowTransformPopover(false);
    setTransformRecord(std::nullopt);
}

void DetailViewModel::lookUpClip()
{
    ClipboardItemPtr clip;
    if (m_clips && !m_clipId.isEmpty())
        clip = m_clips->item(QUuid::fromString(m_clipId));
    if (clip && clip->isDeleted())
        clip.reset();
    // The same object, unchanged since the last look: nothing to redraw.
    if (clip && clip == m_clip && clip->revision() == m_clipRevision)
        return;
    m_clip = clip;
    refresh();
}

void DetailViewModel::objectChanged(PersistentModel *model, int field)
{
    Q_UNUSED(field);
    if (m_clip && model == m_clip.get())
        refresh();
}

void DetailViewModel::refresh()
{
    m_kind = QStringLiteral("text");
    m_copiedFrom = {};
    m_title.clear();
    m_maskedTitle.clear();
    m_linkAddress.clear();
    m_linkURL.reset();
    m_imageFacts.clear();
    m_languageName.clear();
    m_languageColor = QColor();
    m_cardNumber.clear();
    m_textPreviewKind = QStringLiteral("text");
    m_text.clear();
    m_richText.clear();
    m_filePath.clear();
    m_fileExtension.clear();
    m_hasColorValue = false;
    m_colorSwatch = QColor();
    m_colorName.clear();
    m_colorHex.clear();
    m_colorRgb.clear();
    m_colorHsl.clear();
    m_linkCard = {};
    m_linkImageKey.clear();
    m_linkImageState = QStringLiteral("none");
    m_imageKey.clear();
    m_imageState = QStringLiteral("none");
    m_recognisedText.clear();
    m_confidenceText.clear();
    m_ocrLanguage.clear();
    m_ocrLinks.clear();
    m_ocrColors.clear();
    m_thumbnailKey.clear();
    m_fileExists = false;
    m_thumbnailState = QStringLiteral("none");
    if (m_collectionMenu) {
        m_collectionMenu->deleteLater();
        m_collectionMenu = nullptr;
    }

    m_clipRevision = m_clip ? m_clip->revision() : 0;
    if (m_clip) {
        const ClipboardItem &item = *m_clip;
        const QBContentKind kind = ContentKindCache::shared().kind(item);
        m_kind = kind.rawValue();
        m_copiedFrom = DetailDisplay::copiedFrom(item);
        m_title = DetailDisplay::codeTitle(ItemDisplay::title(item, true), kind == QBContentKind::code);
        if (item.maskMode())
            m_maskedTitle = ContentDetector::maskedText(item);
        const std::optional<QString> content = item.getContentAsString();

        if (DetectorKindCache::shared().kind(item) == DetectorKind::creditCard && content)
            m_cardNumber = Text::trimmed(*content);

        switch (kind) {
        case QBContentKind::text:
            if (const auto rich = item.getRichTextAttributedString()) {
                m_textPreviewKind = QStringLiteral("richText");
                m_richText = DetailFormat::prepareRichText(*rich);
            } else if (content && DetailDisplay::hasMoreCharactersThan(*content, kLongTextCharacters)) {
                m_textPreviewKind = QStringLiteral("longText");
            }
            m_text = content.value_or(item.preview());
            break;
        case QBContentKind::code:
            m_text = content.value_or(item.preview());
            if (const auto language = CodeDetector::cachedLanguage(item)) {
                m_languageName = language->rawValue();
                m_languageColor = DetailDisplay::languageColor(*language).value_or(QColor());
            }
            break;
        case QBContentKind::link:
            if (content) {
                if (const auto url = WebLink::url(*content)) {
                    m_linkAddress = ItemDisplay::linkDisplay(*content);
                    if (DetailDisplay::isOpenable(*url))
                        m_linkURL = url;
                }
            }
            m_linkCard = DetailDisplay::linkCard(item);
            if (m_linkCard.hasImageData)
                requestLinkImage();
            break;
        case QBContentKind::image: {
            QStringList facts;
            if (const auto dimensions = ItemDisplay::imageDimensions(item))
                facts.append(*dimensions);
            facts.append(item.formattedSize());
            m_imageFacts = facts.join(QStringLiteral(" · "));
            m_recognisedText = item.imageTextContent().value_or(QString());
            m_confidenceText = DetailDisplay::confidenceText(item.ocrConfidence()).value_or(QString());
            m_ocrLanguage = item.ocrCodeLanguage().value_or(QString());
            for (const QString &url : item.ocrDetectedURLs().value_or(QStringList()).mid(0, 2))
                m_ocrLinks.append(ItemDisplay::linkDisplay(url));
            for (const QString &color : item.ocrDetectedColors().value_or(QStringList()).mid(0, 3))
                m_ocrColors.append(color.toUpper());
            break;
        }
        case QBContentKind::file:
            m_filePath = item.sourceFilePath().value_or(QString());
            m_fileExtension = item.fileExtension().value_or(QString());
            break;
        case QBContentKind::color:
            if (const auto value = item.getColorValue()) {
                const ColorFormats formats(*value);
                m_hasColorValue = true;
                m_colorSwatch = colorFromHex(*value);
                m_colorName = formats.name;
                m_colorHex = formats.hex;
                m_colorRgb = formats.rgb;
                m_colorHsl = formats.hsl;
            }
            break;
        }

        m_metadata->setRows(DetailDisplay::metadataRows(item, kind, QDateTime::currentDateTime()));
        requestPreviewImages();

        if (ModelContext *context = m_clips ? m_clips->modelContext() : nullptr) {
            try {
                FetchDescriptor<SmartCollection> oldestFirst;
                oldestFirst.sortBy = {{SmartCollection::Fields::createdAt, SortDescriptor::Forward}};
                const auto collections = context->fetch(oldestFirst);
                if (!collections.isEmpty()) {
                    m_collectionMenu = new CollectionMembershipMenu(m_clip, collections, this);
                    connect(m_collectionMenu, &CollectionMembershipMenu::changed, this, &DetailViewModel::changed);
                }
            } catch (const StoreError &) {
                // No collection submenu while the store cannot be read.
            }
        }
    } else {
        m_metadata->setRows({});
    }
    Q_EMIT changed();
}

void DetailViewModel::requestLinkImage()
{
    const auto bytes = m_clip->linkImageData();
    // Keyed by the bytes, not the revision: pinning or tagging the clip
    // does not decode its picture again.
    m_linkImageKey = QStringLiteral("%1-link-%2")
                         .arg(m_clip->id().toString(QUuid::WithoutBraces),
                              QString::fromLatin1(QCryptographicHash::hash(bytes.value_or(QByteArray()),
                                                                           QCryptographicHash::Md5)
                                                      .toHex()));
    switch (PreviewImageCache::shared().request(m_linkImageKey, bytes.value_or(QByteArray()), linkImageBox,
                                                PreviewImageCache::Fit::cover)) {
    case PreviewImageCache::State::loading: m_linkImageState = QStringLiteral("loading"); break;
    case PreviewImageCache::State::ready: m_linkImageState = QStringLiteral("ready"); break;
    case PreviewImageCache::State::undecodable: m_linkImageState = QStringLiteral("undecodable"); break;
    }
}

void DetailViewModel::linkImageFinished(const QString &key)
{
    if (key.isEmpty() || key != m_linkImageKey)
        return;
    m_linkImageState = PreviewImageCache::shared().peek(key).isNull() ? QStringLiteral("undecodable")
                                                                      : QStringLiteral("ready");
    Q_EMIT changed();
}

namespace {

QString stateName(PreviewImageCache::State state, const QString &failed)
{
    switch (state) {
    case PreviewImageCache::State::loading: return QStringLiteral("loading");
    case PreviewImageCache::State::ready: return QStringLiteral("ready");
    case PreviewImageCache::State::undecodable: break;
    }
    return failed;
}

} // namespace

// The image clip's picture and the file's thumbnail, decoded off the main thread.
void DetailViewModel::requestPreviewImages()
{
    const QString id = m_clip->id().toString(QUuid::WithoutBraces);
    if (m_kind == QLatin1String("image")) {
        // An image's content never changes: its id and size name its picture.
        const QByteArray bytes = m_clip->content();
        m_imageKey = QStringLiteral("%1-image-%2").arg(id).arg(bytes.size());
        m_imageState = stateName(PreviewImageCache::shared().request(m_imageKey, bytes, imageBox,
                                                                      PreviewImageCache::Fit::fit),
                                 QStringLiteral("undecodable"));
    } else if (m_kind == QLatin1String("file") && !m_filePath.isEmpty()) {
        const QFileInfo info(m_filePath);
        m_fileExists = info.isFile();
        if (!m_fileExists) {
            m_thumbnailState = QStringLiteral("unavailable");
            return;
        }
        // A changed file gets a new thumbnail.
        m_thumbnailKey = QStringLiteral("%1-file-%2-%3")
                             .arg(id)
                             .arg(info.lastModified().toMSecsSinceEpoch())
                             .arg(info.size());
        m_thumbnailState = stateName(PreviewImageCache::shared().requestFile(m_thumbnailKey, m_filePath, thumbnailBox),
                                     QStringLiteral("unavailable"));
    }
}

void DetailViewModel::imageFinished(const QString &key)
{
    if (key.isEmpty())
        return;
    const bool ready = !PreviewImageCache::shared().peek(key).isNull();
    if (key == m_imageKey)
        m_imageState = ready ? QStringLiteral("ready") : QStringLiteral("undecodable");
    else if (key == m_thumbnailKey)
        m_thumbnailState = ready ? QStringLiteral("ready") : QStringLiteral("unavailable");
    else
        return;
    Q_EMIT changed();
}

QString DetailViewModel::imageSource() const
{
    return m_imageState == QLatin1String("ready") && !concealed() ? PreviewImageCache::source(m_imageKey) : QString();
}

QString DetailViewModel::thumbnailSource() const
{
    return m_thumbnailState == QLatin1String("ready") && !concealed() ? PreviewImageCache::source(m_thumbnailKey)
                                                                       : QString();
}

QString DetailViewModel::ocrSection() const
{
    if (!m_clip || concealed() || m_kind != QLatin1String("image"))
        return QStringLiteral("none");
    if (!m_recognisedText.isEmpty())
        return QStringLiteral("full");
    if (m_clip->ocrStatus() == QLatin1String("processing"))
        return QStringLiteral("recognising");
    return QStringLiteral("none");
}

QString DetailViewModel::linkImageSource() const
{
    return m_linkImageState == QLatin1String("ready") ? PreviewImageCache::source(m_linkImageKey) : QString();
}

// ---- derived values ----

QString DetailViewModel::clipType() const { return m_clip ? ClipboardTypes::rawValue(m_clip->clipboardType()) : QString(); }

bool DetailViewModel::isTextType() const
{
    if (!m_clip)
        return false;
    switch (m_clip->clipboardType()) {
    case ClipboardType::plainText:
    case ClipboardType::richText:
    case ClipboardType::color:
    case ClipboardType::link: return true;
    default: return false;
    }
}

bool DetailViewModel::canEdit() const { return isTextType() && !concealed(); }
bool DetailViewModel::canSaveAsSnippet() const { return isTextType() && !concealed(); }
bool DetailViewModel::canCopyAsPlainText() const
{
    return m_clip && ClipboardItemActions::canCopyUnformatted(*m_clip);
}
bool DetailViewModel::canOpenInBrowser() const
{
    return m_clip && m_clip->clipboardType() == ClipboardType::link && m_linkURL.has_value();
}
bool DetailViewModel::canViewInFiles() const
{
    return m_clip && !m_clip->sourceFilePath().value_or(QString()).isEmpty();
}
bool DetailViewModel::canExtractText() const { return m_clip && m_clip->clipboardType() == ClipboardType::image; }

bool DetailViewModel::concealed() const
{
    return m_clip && m_clip->masksPreviews() && m_revealedItemID != m_clip->id();
}

bool DetailViewModel::showBanner() const { return m_clip && !concealed() && m_clip->maskMode().has_value(); }

QString DetailViewModel::bannerText() const
{
    if (!showBanner())
        return {};
    return m_clip->masksPreviews() ? QStringLiteral("Revealed. Masked again when you leave this item.")
                                   : QStringLiteral("Masked in the list by a rule.");
}

bool DetailViewModel::bannerCanHide() const { return showBanner() && m_clip->masksPreviews(); }

QString DetailViewModel::previewKind() const
{
    if (!m_clip || concealed())
        return QStringLiteral("none");
    if (!m_cardNumber.isEmpty())
        return QStringLiteral("card");
    if (m_kind == QLatin1String("text"))
        return m_textPreviewKind;
    if (m_kind == QLatin1String("file")) {
        if (m_filePath.isEmpty())
            return QStringLiteral("fileIcon");
        return videoExtensions().contains(m_fileExtension.toLower()) ? QStringLiteral("video")
                                                                     : QStringLiteral("file");
    }
    if (m_kind == QLatin1String("color"))
        return m_hasColorValue ? QStringLiteral("color") : QStringLiteral("none");
    if (m_kind == QLatin1String("link"))
        return m_linkCard.shown ? QStringLiteral("link") : QStringLiteral("none");
    return m_kind;  // "code", "image"
}

QString DetailViewModel::collectionAddTitle() const
{
    return m_collectionMenu ? m_collectionMenu->addTitle() : QString();
}
QVariantList DetailViewModel::collectionAddEntries() const
{
    return m_collectionMenu ? m_collectionMenu->addEntries() : QVariantList();
}
QString DetailViewModel::collectionRemoveStyle() const
{
    return m_collectionMenu ? m_collectionMenu->removeStyle() : QStringLiteral("none");
}
QString DetailViewModel::collectionRemoveTitle() const
{
    return m_collectionMenu ? m_collectionMenu->removeTitle() : QString();
}
QStringList DetailViewModel::collectionRemoveEntries() const
{
    return m_collectionMenu ? m_collectionMenu->removeEntries() : QStringList();
}

void DetailViewModel::addToCollection(int index)
{
    if (m_collectionMenu)
        m_collectionMenu->add(index);
}

void DetailViewModel::removeFromCollection(int index)
{
    if (m_collectionMenu)
        m_collectionMenu->remove(index);
}

QString DetailViewModel::fileIconSource() const
{
    if (m_kind != QLatin1String("file") || FileTypeIcon::icon(m_fileExtension, 64).isNull())
        return {};
    return FileTypeIcon::source(m_fileExtension);
}

// ---- view state ----

void DetailViewModel::setWrapCode(bool wrap)
{
    if (m_wrapCode == wrap)
        return;
    m_wrapCode = wrap;
    Q_EMIT wrapCodeChanged();
}

#define QB_FLAG_SETTER(Name, name, member)                                                                         \
    void DetailViewModel::set##Name(bool show)                                                                     \
    {                                                                                                              \
        if (member == show)                                                                                        \
            return;                                                                                                \
        member = show;                                                                                             \
        Q_EMIT name##Changed();                                                                                    \
    }
QB_FLAG_SETTER(ShowDeleteConfirmation, showDeleteConfirmation, m_showDeleteConfirmation)
QB_FLAG_SETTER(ShowEditSheet, showEditSheet, m_showEditSheet)
QB_FLAG_SETTER(ShowOCRSheet, showOCRSheet, m_showOCRSheet)
QB_FLAG_SETTER(ShowSnippetEditor, showSnippetEditor, m_showSnippetEditor)
QB_FLAG_SETTER(ShowAccessibilityAlert, showAccessibilityAlert, m_showAccessibilityAlert)
QB_FLAG_SETTER(ShowAddTagPopover, showAddTagPopover, m_showAddTagPopover)
QB_FLAG_SETTER(ShowTransformPopover, showTransformPopover, m_showTransformPopover)
#undef QB_FLAG_SETTER

void DetailViewModel::setErrorMessage(const QString &message)
{
    m_errorMessage = message;
    Q_EMIT errorMessageChanged();
}

bool DetailViewModel::saveContext(const QString &failure)
{
    ModelContext *context = m_clips ? m_clips->modelContext() : nullptr;
    if (!context)
        return false;
    try {
        context->save();
        return true;
    } catch (const StoreError &e) {
        context->rollback();
        setErrorMessage(failure + e.description());
        return false;
    }
}

// ---- actions ----

void DetailViewModel::togglePin()
{
    if (m_clip && m_actions)
        m_actions->togglePin(m_clip);
}

void DetailViewModel::requestDelete()
{
    if (m_clip && !m_clip->isPinned())
        setShowDeleteConfirmation(true);
}

void DetailViewModel::confirmDelete()
{
    setShowDeleteConfirmation(false);
    if (m_clip && m_actions && !m_clip->isPinned())
        m_actions->deleteItem(m_clip);
}

void DetailViewModel::requestEdit()
{
    if (canEdit())
        setShowEditSheet(true);
}

void DetailViewModel::saveEdit(const QString &text)
{
    setShowEditSheet(false);
    if (m_clip && m_actions)
        m_actions->editItem(m_clip, text);
}

void DetailViewModel::setExpiry(double seconds, const QString &label)
{
    if (!m_clip)
        return;
    m_clip->setExpiresAt(QDateTime::currentDateTimeUtc().addMSecs(qint64(seconds * 1000)));
    // Saved at once: the expiry sweep reads the store, and an unsaved expiry
    // would be lost with the next rollback of the window's context.
    saveContext(QStringLiteral("Failed to set expiry: "));
    AnalyticsService::shared().signal(QStringLiteral("expirySet"), {{QStringLiteral("duration"), label}});
}

void DetailViewModel::removeExpiry()
{
    if (!m_clip)
        return;
    m_clip->setExpiresAt(std::nullopt);
    saveContext(QStringLiteral("Failed to remove expiry: "));
}

void DetailViewModel::copy()
{
    if (!m_clip || !m_actions)
        return;
    m_actions->copyToClipboard(m_clip);
    Q_EMIT copied();
}

void DetailViewModel::copyAsPlainText()
{
    if (!m_clip)
        return;
    const auto text = m_clip->getContentAsString();
    if (!text)
        return;
    // Not the program's own write: the capture takes the plain text in.
    if (Pasteboard::general().write({{PasteboardType::string, text->toUtf8()}}))
        RuleEffects::itemWasUsed(*m_clip);
}

void DetailViewModel::openInBrowser()
{
    if (canOpenInBrowser())
        UrlOpener::shared().open(*m_linkURL);
}

void DetailViewModel::openLinkAddress()
{
    if (m_linkURL)
        UrlOpener::shared().open(*m_linkURL);
}

bool DetailViewModel::openLink(const QString &url)
{
    const QUrl parsed(url, QUrl::StrictMode);
    if (!DetailDisplay::isOpenable(parsed))
        return false;
    return UrlOpener::shared().open(parsed);
}

void DetailViewModel::viewInFiles()
{
    if (canViewInFiles())
        ClipboardItemActions::viewInFinder(*m_clip);
}

void DetailViewModel::extractText()
{
    if (canExtractText())
        setShowOCRSheet(true);
}

void DetailViewModel::saveAsSnippet()
{
    if (canSaveAsSnippet())
        setShowSnippetEditor(true);
}

QString DetailViewModel::saveSnippet(const QString &title, const QString &content, const QString &collectionName,
                                     int shortcutIndex)
{
    ModelContext *context = m_clips ? m_clips->modelContext() : nullptr;
    if (!context)
        return QStringLiteral("Failed to save snippet: the history is not open.");
    auto snippet = std::make_shared<Snippet>(title, content, collectionName,
                                             shortcutIndex >= 0 ? std::optional<qint64>(shortcutIndex) : std::nullopt);
    context->insert(snippet);
    if (!saveContext(QStringLiteral("Failed to save snippet: "))) {
        // The editor says it, with the text still in it.
        const QString failure = errorMessage();
        setErrorMessage({});
        return failure;
    }
    setShowSnippetEditor(false);
    return {};
}

void DetailViewModel::copyRecognisedText(const QString &text)
{
    // A copy like any other: the capture records it.
    Pasteboard::general().write({{PasteboardType::string, text.toUtf8()}});
}

void DetailViewModel::saveRecognisedText(const QString &text)
{
    setShowOCRSheet(false);
    if (m_clip && m_actions)
        m_actions->saveTextAsNewItem(text, m_clip);
}

void DetailViewModel::reveal()
{
    if (!m_clip)
        return;
    m_revealedItemID = m_clip->id();
    Q_EMIT changed();
}

void DetailViewModel::hide()
{
    if (!m_revealedItemID)
        return;
    m_revealedItemID.reset();
    // Nothing of the clear text stays open.
    setShowEditSheet(false);
    setShowSnippetEditor(false);
    setShowTransformPopover(false);
    setTransformRecord(std::nullopt);
    Q_EMIT changed();
}

void DetailViewModel::copySilently(const QString &text)
{
    PasteHelper::writeOwn(m_actions ? m_actions->clipboardMonitor() : nullptr,
                          {{PasteboardType::string, text.toUtf8()}});
}

// ---- card ----

QString DetailViewModel::cardBrand() const { return CardBrands::rawValue(CardBrands::brand(m_cardNumber)); }
QString DetailViewModel::cardBrandName() const { return CardBrands::displayName(CardBrands::brand(m_cardNumber)); }
QString DetailViewModel::cardNumberText() const { return CardBrands::displayNumber(m_cardNumber, !concealed()); }
QString DetailViewModel::cardAccessibleName() const { return CardBrands::accessibleName(m_cardNumber); }

QString DetailViewModel::cardSourceText() const
{
    if (const auto app = m_clip ? m_clip->sourceAppName() : std::nullopt)
        return QStringLiteral("Copied from ") + *app;
    return QStringLiteral("Copied card number");
}

// ---- info line, tags ----

QString DetailViewModel::infoLine() const
{
    if (!m_clip || concealed() || (m_kind != QLatin1String("text") && m_kind != QLatin1String("code")))
        return {};
    const std::optional<QString> language =
        m_languageName.isEmpty() ? std::nullopt : std::optional<QString>(m_languageName);
    return DetailDisplay::infoLine(m_text, language, m_clip->clipboardType() == ClipboardType::richText);
}

bool DetailViewModel::addTag(const QString &name, const QString &colorName)
{
    if (!m_clip || m_clip->tags().size() >= 10)
        return false;
    const QString tag = Text::trimmed(name);
    if (tag.isEmpty() || Text::characterCount(tag) > 30)
        return false;
    for (const QString &existing : m_clip->tags()) {
        if (existing.compare(tag, Qt::CaseInsensitive) == 0)
            return false;
    }
    setShowAddTagPopover(false);
    TagManager::shared().setColor(TagColors::fromRawValue(colorName).value_or(TagColor::blue), tag);
    m_clip->addTag(tag);
    // The window's context does not save by itself.
    return saveContext(QStringLiteral("Failed to add tag: "));
}

void DetailViewModel::removeTag(const QString &name)
{
    if (!m_clip || !m_clip->tags().contains(name))
        return;
    m_clip->removeTag(name);
    saveContext(QStringLiteral("Failed to remove tag: "));
}

// ---- action bar ----

QString DetailViewModel::targetAppName() const { return m_tracker ? m_tracker->targetAppName() : QString(); }

QString DetailViewModel::pasteTitle() const
{
    return DetailDisplay::pasteTitle(m_kind == QLatin1String("image"), targetAppName(), true);
}

QString DetailViewModel::pasteShortTitle() const
{
    return DetailDisplay::pasteTitle(m_kind == QLatin1String("image"), targetAppName(), false);
}

QString DetailViewModel::pasteHelp() const
{
    const QString name = targetAppName();
    return QStringLiteral("Paste into %1 (Enter)").arg(name.isEmpty() ? QStringLiteral("the app you were using") : name);
}

QString DetailViewModel::saveButton() const
{
    // Both save the clear text somewhere it is shown.
    if (!m_clip || concealed())
        return {};
    if (m_kind == QLatin1String("image") && !m_recognisedText.isEmpty())
        return QStringLiteral("ocrText");
    if (m_kind == QLatin1String("code"))
        return QStringLiteral("snippet");
    return {};
}

bool DetailViewModel::showTransformButton() const
{
    // The picker and its result show the clear text.
    if (!m_clip || concealed())
        return false;
    switch (m_clip->clipboardType()) {
    case ClipboardType::image:
    case ClipboardType::file:
    case ClipboardType::color: return false;
    default: return m_clip->getContentAsString().has_value();
    }
}

QString DetailViewModel::transformContextLabel() const
{
    if (m_kind == QLatin1String("code") && !m_languageName.isEmpty())
        return m_languageName + QStringLiteral(" code");
    static const QHash<QString, QString> words{
        {QStringLiteral("text"), QStringLiteral("Text")},   {QStringLiteral("link"), QStringLiteral("Link")},
        {QStringLiteral("image"), QStringLiteral("Image")}, {QStringLiteral("code"), QStringLiteral("Code")},
        {QStringLiteral("file"), QStringLiteral("File")},   {QStringLiteral("color"), QStringLiteral("Color")}};
    return words.value(m_kind);
}

bool DetailViewModel::pasteAllowed()
{
    if (PasteCapability::shared().isTrusted())
        return true;
    setShowAccessibilityAlert(true);
    return false;
}

void DetailViewModel::paste()
{
    if (m_clip && pasteAllowed())
        Q_EMIT pasteRequested();
}

void DetailViewModel::pastePlain()
{
    if (m_clip && pasteAllowed())
        Q_EMIT pastePlainRequested();
}

void DetailViewModel::saveTextAsClip()
{
    if (m_clip && !m_recognisedText.isEmpty() && m_actions)
        m_actions->saveTextAsNewItem(m_recognisedText, m_clip);
}

void DetailViewModel::copyExtractedText()
{
    if (ocrSection() == QLatin1String("full"))
        copyRecognisedText(m_recognisedText);
}

// ---- transforms ----

void DetailViewModel::updateTransformPicker()
{
    // Each showing starts from the clip's text as it is now.
    if (!m_showTransformPopover || !m_clip || concealed())
        return;
    const QString text = m_clip->getContentAsString().value_or(QString());
    m_transformPicker->reset(text, transformContextLabel(),
                             TextTransformer::suggestions(text, m_kind == QLatin1String("code")), RecentTransforms::all());
}

void DetailViewModel::setTransformRecord(std::optional<TransformRecord> record)
{
    if (!record && !m_transform)
        return;
    m_transform = std::move(record);
    Q_EMIT transformPreviewChanged();
}

bool DetailViewModel::chooseTransform(const QString &transformId)
{
    setShowTransformPopover(false);
    const auto transform = TextTransform::fromRawValue(transformId);
    if (!m_clip || !transform || concealed())
        return false;
    const std::optional<QString> text = m_clip->getContentAsString();
    if (!text)
        return false;
    RecentTransforms::record(*transform);
    setTransformRecord(TransformRecord{*transform, *text, TextTransformer::apply(*transform, *text), false});
    return true;
}

void DetailViewModel::undoTransform()
{
    if (!m_transform)
        return;
    if (m_transform->applied)
        copySilently(m_transform->before);
    setTransformRecord(std::nullopt);
}

void DetailViewModel::copyTransformResult()
{
    if (m_transform)
        copySilently(m_transform->after);
}

void DetailViewModel::applyTransform()
{
    if (!m_transform || m_transform->applied)
        return;
    if (const auto text = m_clip ? m_clip->getContentAsString() : std::nullopt) {
        // A copy like any other: the capture stores the result as a new clip.
        Pasteboard::general().write(
            {{PasteboardType::string, TextTransformer::apply(m_transform->transform, *text).toUtf8()}});
    }
    TransformRecord applied = *m_transform;
    applied.applied = true;
    setTransformRecord(applied);
}
