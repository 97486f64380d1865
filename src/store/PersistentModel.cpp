#include "PersistentModel.h"

#include "ModelContainer.h"
#include "ModelContext.h"
#include "ModelRow.h"
#include "StoreConnection.h"

#include <atomic>

namespace {
std::atomic<quint64> nextStamp{1};
std::atomic<quint64> epoch{1};
std::atomic<quint64> made{0};
}

PersistentModel::PersistentModel() : m_stamp(nextStamp++) { made.fetch_add(1, std::memory_order_relaxed); }

quint64 PersistentModel::madeCount() { return made.load(std::memory_order_relaxed); }

PersistentModel::~PersistentModel() = default;

quint64 PersistentModel::revisionEpoch() { return epoch.load(std::memory_order_acquire); }

void PersistentModel::revisionsMayChange() { epoch.fetch_add(1, std::memory_order_acq_rel); }

void PersistentModel::didChange(int field)
{
    revisionsMayChange();
    m_stamp = nextStamp++;
    if (!m_context)
        return;
    switch (m_state) {
    case State::Persisted:
        m_dirty |= quint64(1) << field;
        break;
    case State::PendingInsert:
        break;
    default:
        return;
    }
    m_context->modelDidChange(this, field);
}

void PersistentModel::loadLazy(int field) const
{
    const quint64 bit = quint64(1) << field;
    auto *self = const_cast<PersistentModel *>(this);
    if (m_rowId != 0 && (m_state == State::Persisted || m_state == State::PendingDelete)) {
        if (auto connection = m_connection.lock()) {
            try {
                connection->readLazy(entitySchema(), m_rowId, field,
                                     [self, field](const RowReader &row) { self->readLazy(row, field); });
            } catch (const StoreError &) {
                // The field keeps its empty value; the store reports errors on save.
            }
        }
    }
    m_loaded |= bit;
}

void PersistentModel::releaseLoadedData()
{
    if (m_state != State::Persisted && m_state != State::PendingDelete)
        return;
    const EntitySchema &entity = entitySchema();
    for (int f = 0; f < entity.fieldCount(); ++f) {
        const quint64 bit = quint64(1) << f;
        if (entity.columns[f].lazy && (m_loaded & bit) && !(m_dirty & bit)) {
            unloadLazy(f);
            m_loaded &= ~bit;
        }
    }
}

PersistentModel::StoredLocation PersistentModel::storedLocation(int field) const
{
    if (m_rowId == 0 || !(m_state == State::Persisted || m_state == State::PendingDelete) || ((m_loaded >> field) & 1u))
        return {};
    const std::shared_ptr<StoreConnection> connection = m_connection.lock();
    if (!connection || !connection->container)
        return {};
    return {connection->container->path(), m_rowId};
}

QList<qsizetype> PersistentModel::readStoredBytes(const QList<const PersistentModel *> &models, int field,
                                                  const StoredBytesSink &sink)
{
    QList<qsizetype> inMemory;
    // Rows to read, per connection.
    QHash<StoreConnection *, std::pair<std::shared_ptr<StoreConnection>, QList<std::pair<qint64, qsizetype>>>> rows;
    const quint64 bit = quint64(1) << field;
    for (qsizetype i = 0; i < models.size(); ++i) {
        const PersistentModel *m = models[i];
        if (!m)
            continue;
        const bool stored = m->m_rowId != 0 && (m->m_state == State::Persisted || m->m_state == State::PendingDelete);
        std::shared_ptr<StoreConnection> connection = stored ? m->m_connection.lock() : nullptr;
        if (!connection || (m->m_loaded & bit)) {
            inMemory.append(i);
            continue;
        }
        auto &entry = rows[connection.get()];
        if (!entry.first)
            entry.first = std::move(connection);
        entry.second.append({m->m_rowId, i});
    }
    for (auto it = rows.begin(); it != rows.end(); ++it) {
        const auto &[connection, wanted] = it.value();
        if (!connection->db)
            throw StoreError(QStringLiteral("The store is closed."));
        connection->readLazyBatch(models[wanted.front().second]->entitySchema(), field, wanted, sink);
    }
    return inMemory;
}
