#include "DetailViewModel.h"

#include "store/CollectionMembershipMenu.h"
#include "DetailDisplay.h"
#include "store/ModelContext.h"
#include "platform/PasteCapability.h"
#include "ui/clips/PasteHelper.h"
#include "platform/Pasteboard.h"
#include "rules/RuleEffects.h"
#include "store/SmartCollection.h"
#include "store/StoreError.h"
#include "settings/TagManager.h"
#include "capture/TargetAppTracker.h"
#include "platform/base/Text.h"
#include "platform/UrlOpener.h"

using Sheet = DetailStates::Sheet;

DetailViewModel::DetailViewModel(ClipSource *clips, ClipActions *actions, QObject *parent)
    : QObject(parent),
      m_clips(clips),
      m_actions(actions),
      m_header(new DetailHeaderModel(this)),
      m_preview(new DetailPreviewModel(this)),
      m_actionBar(new DetailActionBarModel(this))
{
    m_transform = new DetailTransformSession(
        [this]() -> std::optional<QString> {
            if (!m_facts.clip || concealed())
                return std::nullopt;
            return m_facts.clip->getContentAsString();
        },
        [this](const QString &text) { copySilently(text); }, this);
    connect(m_transform, &DetailTransformSession::closeRequested, this,
            [this] { closeSheet(Sheet::TransformPicker); });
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
        m_trackerConnection =
            connect(m_tracker, &TargetAppTracker::targetChanged, this, &DetailViewModel::publishActionBar);
    publishActionBar();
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
    showSheet(Sheet::NoSheet);
    m_transform->clear();
}

void DetailViewModel::lookUpClip()
{
    ClipboardItemPtr clip;
    if (m_clips && !m_clipId.isEmpty())
        clip = m_clips->item(QUuid::fromString(m_clipId));
    if (clip && clip->isDeleted())
        clip.reset();
    // The same object, unchanged since the last look: nothing to redraw.
    if (clip && clip == m_facts.clip && clip->revision() == m_clipRevision)
        return;
    m_facts.clip = clip;
    refresh();
}

void DetailViewModel::objectChanged(PersistentModel *model, int field)
{
    Q_UNUSED(field);
    if (m_facts.clip && model == m_facts.clip.get())
        refresh();
}

void DetailViewModel::refresh()
{
    m_facts = DetailClipFacts::read(m_facts.clip);
    m_clipRevision = m_facts.clip ? m_facts.clip->revision() : 0;
    if (m_collectionMenu) {
        m_collectionMenu->deleteLater();
        m_collectionMenu = nullptr;
    }
    ModelContext *context = m_clips ? m_clips->modelContext() : nullptr;
    if (m_facts.clip && context) {
        try {
            FetchDescriptor<SmartCollection> oldestFirst;
            oldestFirst.sortBy = {{SmartCollection::Fields::createdAt, SortDescriptor::Forward}};
            const auto collections = context->fetch(oldestFirst);
            if (!collections.isEmpty()) {
                m_collectionMenu = new CollectionMembershipMenu(m_facts.clip, collections, this);
                connect(m_collectionMenu, &CollectionMembershipMenu::changed, this, [this] { publish(false); });
            }
        } catch (const StoreError &) {
            // No collection submenu while the store cannot be read.
        }
    }
    publish(true);
}

void DetailViewModel::publish(bool clipRead)
{
    const bool hidden = concealed();
    m_header->set(DetailHeaderModel::of(m_facts, hidden, m_collectionMenu));
    if (clipRead)
        m_preview->show(m_facts, hidden);
    else
        m_preview->setConcealed(hidden);
    publishActionBar();
    m_transform->setConcealed(hidden);
}

void DetailViewModel::publishActionBar()
{
    const QString target = m_tracker ? m_tracker->targetAppName() : QString();
    m_actionBar->set(DetailActionBarModel::of(m_facts, concealed(), target));
}

bool DetailViewModel::concealed() const
{
    const ClipboardItemPtr &clip = m_facts.clip;
    return clip && clip->masksPreviews() && m_revealedItemID != clip->id();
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

// ---- view state ----

void DetailViewModel::setWrapCode(bool wrap)
{
    if (m_wrapCode == wrap)
        return;
    m_wrapCode = wrap;
    Q_EMIT wrapCodeChanged();
}

void DetailViewModel::showSheet(Sheet sheet)
{
    if (m_sheet == sheet)
        return;
    m_sheet = sheet;
    // Each showing of the picker starts from the clip's text as it is now.
    if (m_sheet == Sheet::TransformPicker)
        m_transform->start(m_actionBar->transformContextLabel(), m_facts.is(QBContentKind::code));
    Q_EMIT openSheetChanged();
}

void DetailViewModel::closeSheet(Sheet sheet)
{
    if (m_sheet == sheet)
        showSheet(Sheet::NoSheet);
}

void DetailViewModel::toggleSheet(Sheet sheet)
{
    showSheet(m_sheet == sheet ? Sheet::NoSheet : sheet);
}

void DetailViewModel::setErrorMessage(const QString &message)
{
    if (m_errorMessage == message)
        return;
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
        // The rollback put the clip back as stored, without a change signal.
        lookUpClip();
        return false;
    }
}

// ---- actions ----

void DetailViewModel::togglePin()
{
    if (m_facts.clip && m_actions) {
        m_actions->togglePin(m_facts.clip);
        // A refused write was rolled back without a change signal.
        lookUpClip();
    }
}

void DetailViewModel::requestDelete()
{
    if (m_facts.clip && !m_facts.clip->isPinned())
        showSheet(Sheet::DeleteConfirmation);
}

void DetailViewModel::confirmDelete()
{
    closeSheet(Sheet::DeleteConfirmation);
    if (m_facts.clip && m_actions && !m_facts.clip->isPinned())
        m_actions->deleteItem(m_facts.clip);
}

void DetailViewModel::requestEdit()
{
    if (m_header->canEdit())
        Q_EMIT editRequested();
}

void DetailViewModel::saveEdit(const QString &text)
{
    if (m_facts.clip && m_actions && !m_actions->editItem(m_facts.clip, text))
        lookUpClip();  // as after a pin
}

void DetailViewModel::setExpiry(int seconds)
{
    if (m_facts.clip && m_actions) {
        m_actions->setExpiry(m_facts.clip, seconds);
        lookUpClip();  // as after a pin
    }
}

void DetailViewModel::removeExpiry() { setExpiry(0); }

void DetailViewModel::copy()
{
    if (!m_facts.clip || !m_actions)
        return;
    m_actions->copyToClipboard(m_facts.clip);
    Q_EMIT copied();
}

void DetailViewModel::copyAsPlainText()
{
    if (!m_facts.clip)
        return;
    const auto text = m_facts.clip->getContentAsString();
    if (!text)
        return;
    // Not the program's own write: the capture takes the plain text in.
    if (Pasteboard::general().write({{PasteboardType::string, text->toUtf8()}}))
        RuleEffects::itemWasUsed(*m_facts.clip);
}

void DetailViewModel::openInBrowser()
{
    if (m_header->canOpenInBrowser())
        UrlOpener::shared().open(*m_facts.linkURL);
}

void DetailViewModel::openLinkAddress()
{
    if (m_facts.linkURL)
        UrlOpener::shared().open(*m_facts.linkURL);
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
    if (m_header->canViewInFiles())
        ClipboardItemActions::viewInFinder(*m_facts.clip);
}

void DetailViewModel::extractText()
{
    if (m_header->canExtractText())
        showSheet(Sheet::ImageText);
}

void DetailViewModel::saveAsSnippet()
{
    if (m_header->canSaveAsSnippet())
        showSheet(Sheet::SnippetEditor);
}

void DetailViewModel::copyRecognisedText(const QString &text)
{
    // A copy like any other: the capture records it.
    Pasteboard::general().write({{PasteboardType::string, text.toUtf8()}});
}

void DetailViewModel::saveRecognisedText(const QString &text)
{
    closeSheet(Sheet::ImageText);
    if (m_facts.clip && m_actions)
        m_actions->saveTextAsNewItem(text, m_facts.clip);
}

void DetailViewModel::reveal()
{
    if (!m_facts.clip)
        return;
    m_revealedItemID = m_facts.clip->id();
    publish(false);
}

void DetailViewModel::hide()
{
    if (!m_revealedItemID)
        return;
    m_revealedItemID.reset();
    // Nothing of the clear text stays open.
    for (Sheet sheet : {Sheet::SnippetEditor, Sheet::ImageText, Sheet::TransformPicker})
        closeSheet(sheet);
    m_transform->clear();
    publish(false);
}

void DetailViewModel::copySilently(const QString &text)
{
    PasteHelper::writeOwn(m_actions ? m_actions->clipboardMonitor() : nullptr,
                          {{PasteboardType::string, text.toUtf8()}});
}

// ---- tags ----

bool DetailViewModel::addTag(const QString &name, const QString &colorName)
{
    const ClipboardItemPtr &clip = m_facts.clip;
    if (!clip || clip->tags().size() >= 10)
        return false;
    const QString tag = Text::trimmed(name);
    if (tag.isEmpty() || Text::characterCount(tag) > 30)
        return false;
    for (const QString &existing : clip->tags()) {
        if (existing.compare(tag, Qt::CaseInsensitive) == 0)
            return false;
    }
    closeSheet(Sheet::AddTag);
    TagManager::shared().setColor(TagColors::fromRawValue(colorName).value_or(TagColor::blue), tag);
    clip->addTag(tag);
    // The window's context does not save by itself.
    return saveContext(QStringLiteral("Failed to add tag: "));
}

void DetailViewModel::removeTag(const QString &name)
{
    if (!m_facts.clip || !m_facts.clip->tags().contains(name))
        return;
    m_facts.clip->removeTag(name);
    saveContext(QStringLiteral("Failed to remove tag: "));
}

// ---- action bar ----

bool DetailViewModel::pasteAllowed()
{
    if (PasteCapability::shared().isTrusted())
        return true;
    showSheet(Sheet::PasteUnavailable);
    return false;
}

void DetailViewModel::paste()
{
    if (m_facts.clip && pasteAllowed())
        Q_EMIT pasteRequested();
}

void DetailViewModel::pastePlain()
{
    if (m_facts.clip && pasteAllowed())
        Q_EMIT pastePlainRequested();
}

void DetailViewModel::saveTextAsClip()
{
    if (m_actionBar->saveButton() == DetailStates::SaveButton::SaveImageText && m_actions)
        m_actions->saveTextAsNewItem(m_facts.recognisedText, m_facts.clip);
}

void DetailViewModel::copyExtractedText()
{
    if (m_preview->ocrSection() == DetailStates::OcrSection::OcrRecognised)
        copyRecognisedText(m_facts.recognisedText);
}
