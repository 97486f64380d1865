#include "PickerClipQuery.h"

#include "Diagnostics.h"
#include "ModelContainer.h"
#include "ModelContext.h"
#include "StoreError.h"

PickerClipQuery::PickerClipQuery(ModelContainer *container, std::optional<int> limit, QObject *parent)
    : QObject(parent), m_limit(limit)
{
    m_reload.setSingleShot(true);
    m_reload.setInterval(0);
    connect(&m_reload, &QTimer::timeout, this, &PickerClipQuery::reload);
    if (!container)
        return;
    m_context = std::make_unique<ModelContext>(*container);
    connect(container, &ModelContainer::didSave, this, [this](const ModelChanges &changes) {
        for (const ModelChange &change : changes.changes)
            if (change.entity == ClipboardItem::schema().name) {
                storeChanged();
                return;
            }
    });
    reload();
}

PickerClipQuery::~PickerClipQuery() = default;

void PickerClipQuery::storeChanged()
{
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
        m_items = m_context->fetch(newestFirst);
        m_errorMessage.clear();
    } catch (const StoreError &e) {
        // The clips read before stay listed.
        m_errorMessage = QStringLiteral("Failed to load items: ") + e.description();
        Diagnostics::print(QStringLiteral("❌ ") + m_errorMessage);
    }
    Q_EMIT changed();
}
