#include "PickerClipQuery.h"

#include "platform/base/Diagnostics.h"
#include "store/ModelContainer.h"
#include "store/ModelContext.h"
#include "store/StoreError.h"

namespace {
// More saved clips than this since the last read: read them all.
constexpr qsizetype kIncrementalLimit = 500;
} // namespace

PickerClipQuery::PickerClipQuery(ModelContainer *container, std::optional<int> limit, QObject *parent)
    : QObject(parent), m_limit(limit)
{
    m_reload.setSingleShot(true);
    m_reload.setInterval(0);
    connect(&m_reload, &QTimer::timeout, this, &PickerClipQuery::reload);
    if (!container)
        return;
    m_context = std::make_unique<ModelContext>(*container);
    connect(container, &ModelContainer::didSave, this, &PickerClipQuery::storeChanged);
    reload();
}

PickerClipQuery::~PickerClipQuery() = default;

void PickerClipQuery::storeChanged(const ModelChanges &changes)
{
    bool clips = false;
    for (const ModelChange &change : changes.changes) {
        if (change.entity != ClipboardItem::schema().name)
            continue;
        clips = true;
        if (change.kind == ModelChange::Deleted) {
            m_savedIDs.remove(change.id);
            m_deletedIDs.insert(change.id);
        } else {
            m_savedIDs.insert(change.id);
        }
    }
    if (!clips)
        return;
    if (m_limit || m_savedIDs.size() + m_deletedIDs.size() > kIncrementalLimit)
        m_fullLoadNeeded = true;
    if (m_live)
        m_reload.start();
    else
        m_stale = true;
}

void PickerClipQuery::setLive(bool live)
{
    m_live = live;
    if (live && m_stale)
        reload();
}

void PickerClipQuery::reload()
{
    m_reload.stop();
    m_stale = false;
    if (!m_context)
        return;
    FetchDescriptor<ClipboardItem> newestFirst;
    newestFirst.sortBy = {SortDescriptor(ClipboardItem::Fields::timestamp, SortDescriptor::Reverse)};
    if (m_limit)
        newestFirst.fetchLimit = *m_limit;
    try {
        m_items = m_fullLoadNeeded ? m_context->fetch(newestFirst) : fetchChanges();
        m_fullLoadNeeded = false;
        m_savedIDs.clear();
        m_deletedIDs.clear();
        m_errorMessage.clear();
    } catch (const StoreError &e) {
        // The clips read before stay listed; the next read reads them all.
        m_fullLoadNeeded = true;
        m_errorMessage = QStringLiteral("Failed to load items: ") + e.description();
        Diagnostics::print(QStringLiteral("❌ ") + m_errorMessage);
    }
    Q_EMIT changed();
}

QList<ClipboardItemPtr> PickerClipQuery::fetchChanges()
{
    QList<ClipboardItemPtr> saved;
    if (!m_savedIDs.isEmpty()) {
        FetchDescriptor<ClipboardItem> d;
        d.predicate = ClipboardItem::Fields::id.in(QList<QUuid>(m_savedIDs.cbegin(), m_savedIDs.cend()));
        d.sortBy = {SortDescriptor(ClipboardItem::Fields::timestamp, SortDescriptor::Reverse)};
        saved = m_context->fetch(d);
    }
    // One pass: changed clips leave, saved ones go in where their time puts them.
    QList<ClipboardItemPtr> merged;
    merged.reserve(m_items.size() + saved.size());
    qsizetype next = 0;
    for (const ClipboardItemPtr &item : std::as_const(m_items)) {
        if (m_deletedIDs.contains(item->id()) || m_savedIDs.contains(item->id()))
            continue;
        const QDateTime time = item->timestamp();
        while (next < saved.size() && saved[next]->timestamp() > time)
            merged.append(saved[next++]);
        merged.append(item);
    }
    while (next < saved.size())
        merged.append(saved[next++]);
    return merged;
}
