#include "PersistentModel.h"

#include "ModelContext.h"
#include "ModelRow.h"
#include "StoreConnection.h"

#include <atomic>

namespace {
std::atomic<quint64> nextStamp{1};
}

PersistentModel::PersistentModel() : m_stamp(nextStamp++) {}

PersistentModel::~PersistentModel() = default;

void PersistentModel::didChange(int field)
{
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
