#include "SnippetsViewModel.h"

#include "ui/clips/ClipSource.h"
#include "platform/base/Dates.h"
#include "platform/base/Diagnostics.h"
#include "ui/clips/ItemDisplay.h"
#include "store/ModelContainer.h"
#include "store/ModelContext.h"
#include "platform/Pasteboard.h"
#include "store/StoreError.h"
#include "capture/TargetAppTracker.h"
#include "platform/base/Text.h"
#include "SnippetWriter.h"

#include <QSet>

namespace {

QString idText(const SnippetPtr &s) { return s ? s->id().toString(QUuid::WithoutBraces) : QString(); }

std::optional<QString> clipboardTextIfAny()
{
    if (const auto bytes = Pasteboard::general().textData())
        return Text::decodeUtf8(*bytes);
    return std::nullopt;
}

} // namespace

SnippetsViewModel::SnippetsViewModel(ClipSource *clips, TargetAppTracker *tracker, QObject *parent)
    : QObject(parent), m_clips(clips), m_tracker(tracker ? tracker : &TargetAppTracker::shared()), m_list(this),
      m_lines(this)
{
    connect(m_tracker, &TargetAppTracker::targetChanged, this, &SnippetsViewModel::pasteTitleChanged);
    if (ModelContext *c = context(); c && c->container()) {
        // A save of snippets, of this pane or elsewhere, is read again.
        connect(c->container(), &ModelContainer::didSave, this, [this](const ModelChanges &changes) {
            if (changes.touches(Snippet::schema().name))
                reload();
        });
    }
    reload();
}

SnippetsViewModel::~SnippetsViewModel() = default;

ModelContext *SnippetsViewModel::context() const { return m_clips ? m_clips->modelContext() : nullptr; }

SnippetPtr SnippetsViewModel::find(const QString &snippetId) const
{
    const QUuid id = QUuid::fromString(snippetId);
    if (id.isNull())
        return nullptr;
    for (const SnippetPtr &s : m_all)
        if (s->id() == id)
            return s;
    return nullptr;
}

void SnippetsViewModel::reload()
{
    m_all.clear();
    if (ModelContext *c = context()) {
        FetchDescriptor<Snippet> newestFirst;
        newestFirst.sortBy = {{Snippet::Fields::updatedAt, SortDescriptor::Reverse}};
        try {
            m_all = c->fetch(newestFirst);
        } catch (const StoreError &e) {
            Diagnostics::print(QStringLiteral("❌ Failed to read snippets: ") + e.description());
        }
    }
    regroup();
    updateDetail();
}

void SnippetsViewModel::regroup()
{
    const QList<SnippetText::Group> groups = SnippetText::grouped(SnippetText::filtered(m_all, m_searchText));
    m_ordered = SnippetText::ordered(groups);
    m_list.setGroups(groups);
    Q_EMIT snippetsChanged();
}

void SnippetsViewModel::updateDetail()
{
    const QString before = selectedId();
    m_detail = find(m_selected);
    m_list.setSelectedId(m_detail ? m_detail->id() : QUuid());
    const std::optional<QString> clipboard = clipboardTextIfAny();
    m_clipboardNow = SnippetText::clipboardNow(clipboard).value_or(QString());
    if (m_detail) {
        const QDateTime now = Clock::now();
        m_lines.setContent(m_detail->content(), {Snippet::dateText(now), Snippet::timeText(now),
                                                 clipboard.value_or(QString())});
    } else {
        m_lines.setContent({}, {});
    }
    Q_EMIT detailChanged();
    if (selectedId() != before)
        Q_EMIT selectedIdChanged();
}

void SnippetsViewModel::setSelected(const QString &snippetId)
{
    if (snippetId == m_selected)
        return;
    m_selected = snippetId;
    updateDetail();
}

void SnippetsViewModel::appeared()
{
    reload();
    if (m_selected.isEmpty() && !m_ordered.isEmpty())
        setSelected(idText(m_ordered.first()));
}

void SnippetsViewModel::setSearchText(const QString &text)
{
    if (text == m_searchText)
        return;
    m_searchText = text;
    Q_EMIT searchTextChanged();
    regroup();
}

void SnippetsViewModel::select(const QString &snippetId)
{
    if (find(snippetId))
        setSelected(snippetId);
}

// ---- texts ----

QString SnippetsViewModel::emptyTitle() const
{
    return m_all.isEmpty() ? QStringLiteral("No snippets yet") : QStringLiteral("No matching snippets");
}

QString SnippetsViewModel::selectedId() const { return idText(m_detail); }

QString SnippetsViewModel::detailTitle() const { return m_detail ? SnippetText::rowTitle(m_detail->title()) : QString(); }

QString SnippetsViewModel::countsText() const
{
    if (!m_detail)
        return {};
    return SnippetText::countsText(int(SnippetText::lines(m_detail->content()).size()),
                                   SnippetText::placeholderCount(m_detail->content()));
}

QString SnippetsViewModel::metaLine() const
{
    return m_detail ? SnippetText::metaLine(m_detail->collectionName(), ItemDisplay::longTime(m_detail->updatedAt()))
                    : QString();
}

QString SnippetsViewModel::collectionText() const
{
    if (!m_detail)
        return {};
    return m_detail->collectionName().isEmpty() ? QStringLiteral("None") : m_detail->collectionName();
}

QStringList SnippetsViewModel::slotKeys() const
{
    return m_detail ? SnippetText::slotKeys(m_detail->shortcutIndex()) : QStringList();
}

QString SnippetsViewModel::createdText() const { return m_detail ? SnippetText::dayText(m_detail->createdAt()) : QString(); }

QString SnippetsViewModel::updatedText() const
{
    return m_detail ? ItemDisplay::longTime(m_detail->updatedAt()) : QString();
}

QString SnippetsViewModel::pasteTitle() const
{
    const QString app = m_tracker ? m_tracker->targetAppName() : QString();
    return app.isEmpty() ? QStringLiteral("Paste") : QStringLiteral("Paste to ") + app;
}

void SnippetsViewModel::setErrorMessage(const QString &message)
{
    if (message == m_errorMessage)
        return;
    m_errorMessage = message;
    Q_EMIT errorMessageChanged();
}

// ---- store ----

QString SnippetsViewModel::saveOrRollBack(const QString &failure)
{
    ModelContext *c = context();
    if (!c)
        return failure + QStringLiteral("the history is not open.");
    try {
        c->save();
        return {};
    } catch (const StoreError &e) {
        // Nothing half done is left for a later save to write.
        c->rollback();
        Diagnostics::print(QStringLiteral("❌ ") + failure + e.description());
        reload();
        return failure + e.description();
    }
}

void SnippetsViewModel::togglePin(const QString &snippetId)
{
    const SnippetPtr s = find(snippetId);
    if (!s)
        return;
    s->setIsPinned(!s->isPinned());
    setErrorMessage(saveOrRollBack(QStringLiteral("Failed to pin snippet: ")));
}

void SnippetsViewModel::duplicate(const QString &snippetId)
{
    const SnippetPtr s = find(snippetId);
    ModelContext *c = context();
    if (!s || !c)
        return;
    auto copy = std::make_shared<Snippet>(s->title() + QStringLiteral(" copy"), s->content(), s->collectionName(),
                                          std::nullopt, false);
    c->insert(copy);
    const QString failure = saveOrRollBack(QStringLiteral("Failed to duplicate snippet: "));
    setErrorMessage(failure);
    if (failure.isEmpty())
        setSelected(idText(copy));
}

void SnippetsViewModel::requestDelete(const QString &snippetId)
{
    const SnippetPtr s = find(snippetId);
    if (!s)
        return;
    m_toDelete = s;
    Q_EMIT showDeleteConfirmationChanged();
}

void SnippetsViewModel::cancelDelete()
{
    if (!m_toDelete)
        return;
    m_toDelete.reset();
    Q_EMIT showDeleteConfirmationChanged();
}

void SnippetsViewModel::confirmDelete()
{
    const SnippetPtr s = std::exchange(m_toDelete, nullptr);
    Q_EMIT showDeleteConfirmationChanged();
    ModelContext *c = context();
    if (!s || !c)
        return;
    if (m_selected == idText(s))
        setSelected({});
    c->remove(s);
    setErrorMessage(saveOrRollBack(QStringLiteral("Failed to delete snippet: ")));
}

// ---- paste ----

void SnippetsViewModel::paste(const QString &snippetId)
{
    if (find(snippetId))
        Q_EMIT pasteRequested(snippetId);
}

void SnippetsViewModel::copy(const QString &snippetId)
{
    if (find(snippetId))
        Q_EMIT copyRequested(snippetId);
}

// ---- editor ----

void SnippetsViewModel::newSnippet() { openEditor(nullptr); }

void SnippetsViewModel::edit(const QString &snippetId)
{
    if (const SnippetPtr s = find(snippetId))
        openEditor(s);
}

void SnippetsViewModel::editSelected()
{
    if (m_detail)
        openEditor(m_detail);
}

void SnippetsViewModel::openEditor(const SnippetPtr &snippet)
{
    closeEditor();
    QStringList collections;
    QSet<QString> seen;
    for (const SnippetPtr &s : std::as_const(m_all))
        if (!s->collectionName().isEmpty() && !seen.contains(s->collectionName())) {
            seen.insert(s->collectionName());
            collections.append(s->collectionName());
        }
    m_editor = new SnippetEditorViewModel(this);
    m_editor->reset(snippet, collections);
    m_editor->setSaver([this, snippet](const SnippetEditorViewModel::Values &v) { return storeEditor(v, snippet); });
    connect(m_editor, &SnippetEditorViewModel::finished, this, &SnippetsViewModel::closeEditor);
    Q_EMIT editorChanged();
}

void SnippetsViewModel::closeEditor()
{
    if (!m_editor)
        return;
    m_editor->disconnect(this);
    m_editor->deleteLater();
    m_editor = nullptr;
    Q_EMIT editorChanged();
}

QString SnippetsViewModel::storeEditor(const SnippetEditorViewModel::Values &v, const SnippetPtr &editing)
{
    ModelContext *c = context();
    SnippetPtr stored;
    const QString failure = SnippetWriter::store(c, v, editing, &stored);
    if (!failure.isEmpty() && c)
        reload();
    else if (failure.isEmpty() && !editing)
        setSelected(idText(stored));
    return failure;
}
