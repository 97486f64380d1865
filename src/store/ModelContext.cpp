#include "ModelContext.h"

#include "ClipboardItem.h"
#include "platform/base/Diagnostics.h"
#include "ModelContainer.h"
#include "ModelRow.h"
#include "StoreConnection.h"

#include <QTimer>

#include <sqlite3.h>

// What writing the pending changes produced, applied once the transaction
// committed (or used to map rows during a fetch).
struct ModelContext::Flushed {
    QHash<PersistentModel *, qint64> newRows;  // inserted record -> row
    QHash<qint64, std::shared_ptr<PersistentModel>> insertedRows;
    QHash<PersistentModel *, qint64> newVersions;  // updated record -> version (0: the row is gone)
};

namespace {

// A masked clip: once its deletion is saved, no copy of it may stay in the log.
bool isMarkedSecret(const PersistentModel &model)
{
    if (&model.entitySchema() != &ClipboardItem::schema())
        return false;
    const std::optional<QString> mode = static_cast<const ClipboardItem &>(model).maskMode();
    return mode && !mode->isEmpty();
}

} // namespace

ModelContext::ModelContext(ModelContainer &container, QObject *parent)
    : QObject(parent), m_container(&container), m_connection(container.connection())
{
}

ModelContext::~ModelContext()
{
    PersistentModel::revisionsMayChange();
    for (const auto &perEntity : std::as_const(m_registry))
        for (const auto &weak : perEntity)
            if (auto m = weak.lock()) {
                m->m_context = nullptr;
                if (m->m_state == PersistentModel::State::PendingDelete)
                    m->m_state = PersistentModel::State::Persisted;
            }
    for (const auto &m : m_inserted) {
        m->m_context = nullptr;
        m->m_state = PersistentModel::State::Transient;
    }
}

bool ModelContext::insert(const std::shared_ptr<PersistentModel> &model)
{
    if (!model)
        return false;
    PersistentModel::revisionsMayChange();
    if (model->m_context == this) {
        if (model->m_state == PersistentModel::State::PendingDelete) {
            model->m_state = PersistentModel::State::Persisted;
            m_deleted.remove(model.get());
            if (model->m_dirty)
                m_updated.insert(model.get(), model);
            scheduleAutosave();
        }
        return true;
    }
    if (model->m_context || model->m_state != PersistentModel::State::Transient)
        return false;
    model->m_context = this;
    model->m_connection = m_connection;
    model->m_state = PersistentModel::State::PendingInsert;
    model->m_loaded = ~quint64(0);
    model->m_dirty = 0;
    m_inserted.push_back(model);
    scheduleAutosave();
    return true;
}

void ModelContext::remove(const std::shared_ptr<PersistentModel> &model)
{
    if (!model || model->m_context != this)
        return;
    PersistentModel::revisionsMayChange();
    switch (model->m_state) {
    case PersistentModel::State::PendingInsert:
        std::erase(m_inserted, model);
        model->m_state = PersistentModel::State::Transient;
        model->m_context = nullptr;
        break;
    case PersistentModel::State::Persisted:
        model->m_state = PersistentModel::State::PendingDelete;
        m_updated.remove(model.get());
        m_deleted.insert(model.get(), model);
        break;
    default:
        return;
    }
    scheduleAutosave();
}

bool ModelContext::hasChanges() const
{
    return !m_inserted.empty() || !m_updated.isEmpty() || !m_deleted.isEmpty();
}

std::shared_ptr<PersistentModel> ModelContext::registered(const EntitySchema &entity, qint64 rowId) const
{
    const auto it = m_registry.constFind(&entity);
    if (it == m_registry.cend())
        return nullptr;
    return it->value(rowId).lock();
}

void ModelContext::registerModel(const std::shared_ptr<PersistentModel> &model)
{
    auto &rows = m_registry[&model->entitySchema()];
    rows.insert(model->m_rowId, model);
    if (rows.size() > m_registryPruneAt) {
        for (auto it = rows.begin(); it != rows.end();)
            it = it->expired() ? rows.erase(it) : std::next(it);
        m_registryPruneAt = std::max<qsizetype>(4096, rows.size() * 2);
    }
}

void ModelContext::releaseMemory()
{
    for (auto &rows : m_registry) {
        for (auto it = rows.begin(); it != rows.end();)
            it = it->expired() ? rows.erase(it) : std::next(it);
        rows.squeeze();
    }
    m_registryPruneAt = 4096;
    if (m_container)
        m_container->releaseMemory();
}

void ModelContext::modelDidChange(PersistentModel *model, int field)
{
    if (model->m_state == PersistentModel::State::Persisted && !m_updated.contains(model)) {
        if (auto strong = registered(model->entitySchema(), model->m_rowId))
            m_updated.insert(model, strong);
    }
    Q_EMIT objectChanged(model, field);
    scheduleAutosave();
}

void ModelContext::setAutosaveEnabled(bool enabled)
{
    m_autosave = enabled;
    scheduleAutosave();
}

void ModelContext::scheduleAutosave()
{
    if (!m_autosave || m_autosaveScheduled || !hasChanges())
        return;
    m_autosaveScheduled = true;
    QTimer::singleShot(0, this, [this] {
        m_autosaveScheduled = false;
        if (!m_autosave || !hasChanges())
            return;
        try {
            save();
        } catch (const StoreError &e) {
            Diagnostics::print(QStringLiteral("❌ Autosave failed: ") + e.description());
        }
    });
}

void ModelContext::writePending(Flushed *flushed)
{
    StoreConnection &c = *m_connection;
    for (auto it = m_deleted.cbegin(); it != m_deleted.cend(); ++it) {
        PersistentModel *m = it.key();
        SqlStatement &st = c.statement(c.sqlFor(m->entitySchema()).remove);
        st.bind(1, m->m_rowId);
        st.run();
    }
    for (auto it = m_updated.cbegin(); it != m_updated.cend(); ++it) {
        PersistentModel *m = it.key();
        if (m->m_state != PersistentModel::State::Persisted || !m->m_dirty)
            continue;
        const EntitySchema &entity = m->entitySchema();
        const EntitySql &s = c.sqlFor(entity);
        int params[64];
        QString sql = QStringLiteral("UPDATE ") + s.table + QStringLiteral(" SET _version = _version + 1");
        QStringList lazyNames{QStringLiteral("_pk")};
        QStringList lazyParams{QStringLiteral("?1")};
        QStringList lazySets;
        int n = 0;
        int lazyCount = 1;
        for (int f = 0; f < entity.fieldCount(); ++f) {
            params[f] = -1;
            if (!((m->m_dirty >> f) & 1u) || ((s.lazyMask >> f) & 1u))
                continue;
            params[f] = ++n;
            sql += QStringLiteral(", ") + StoreSql::quoted(entity.columns[f].name) + QStringLiteral(" = ?")
                + QString::number(n);
        }
        sql += QStringLiteral(" WHERE _pk = ?") + QString::number(n + 1) + QStringLiteral(" RETURNING _version");
        SqlStatement &st = c.statement(sql);
        RowWriter writer(st.handle(), params);
        for (int f = 0; f < entity.fieldCount(); ++f)
            if (params[f] > 0)
                m->writeField(writer, f);
        st.bind(n + 1, m->m_rowId);
        qint64 version = 0;
        if (st.step())
            version = st.columnInteger(0);
        st.run();
        flushed->newVersions.insert(m, version);

        // Changed lazy fields go to the side table.
        int lazyParamsOf[64];
        for (int f = 0; f < entity.fieldCount(); ++f) {
            lazyParamsOf[f] = -1;
            if (((m->m_dirty & s.lazyMask) >> f) & 1u) {
                lazyParamsOf[f] = ++lazyCount;
                const QString name = StoreSql::quoted(entity.columns[f].name);
                lazyNames.append(name);
                lazyParams.append(u'?' + QString::number(lazyCount));
                lazySets.append(name + QStringLiteral(" = excluded.") + name);
            }
        }
        if (version != 0 && !lazySets.isEmpty()) {
            SqlStatement &up = c.statement(QStringLiteral("INSERT INTO ") + s.lazyTable + QStringLiteral(" (")
                                           + lazyNames.join(u", ") + QStringLiteral(") VALUES (")
                                           + lazyParams.join(u", ") + QStringLiteral(") ON CONFLICT(_pk) DO UPDATE SET ")
                                           + lazySets.join(u", "));
            RowWriter lazyWriter(up.handle(), lazyParamsOf);
            up.bind(1, m->m_rowId);
            for (int f : s.lazyFields)
                if (lazyParamsOf[f] > 0)
                    m->writeField(lazyWriter, f);
            up.run();
        }
    }
    for (const auto &m : m_inserted) {
        const EntitySchema &entity = m->entitySchema();
        const EntitySql &s = c.sqlFor(entity);
        SqlStatement &st = c.statement(s.insert);
        RowWriter writer(st.handle(), s.insertParamOfField);
        for (int f : s.nonLazyFields)
            m->writeField(writer, f);
        st.run();
        const qint64 row = sqlite3_last_insert_rowid(c.db->getHandle());
        if (!s.lazyFields.isEmpty()) {
            SqlStatement &lazy = c.statement(s.insertLazy);
            RowWriter lazyWriter(lazy.handle(), s.insertParamOfField);
            for (int f : s.lazyFields)
                m->writeField(lazyWriter, f);
            lazy.bind(entity.fieldCount() + 1, row);
            lazy.run();
        }
        flushed->newRows.insert(m.get(), row);
        flushed->insertedRows.insert(row, m);
    }
}

void ModelContext::save()
{
    if (!hasChanges())
        return;
    if (!m_connection || !m_connection->db)
        throw StoreError(QStringLiteral("The store is closed."));
    PersistentModel::revisionsMayChange();
    QMutexLocker lock(&m_connection->mutex);
    Flushed flushed;
    m_connection->exec("BEGIN IMMEDIATE");
    try {
        writePending(&flushed);
        m_connection->exec("COMMIT");
    } catch (const StoreError &e) {
        m_connection->execQuietly("ROLLBACK");
        // The store's owner rebuilds it.
        if (e.kind() == StoreError::Kind::Damaged && m_container)
            m_container->reportDamage();
        throw;
    } catch (...) {
        m_connection->execQuietly("ROLLBACK");
        throw;
    }

    ModelChanges changes;
    bool deletedSecret = false;
    for (auto it = m_deleted.cbegin(); it != m_deleted.cend(); ++it) {
        PersistentModel *m = it.key();
        deletedSecret = deletedSecret || isMarkedSecret(*m);
        m->m_state = PersistentModel::State::Deleted;
        m->m_dirty = 0;
        m_registry[&m->entitySchema()].remove(m->m_rowId);
        changes.changes.append({m->entitySchema().name, m->modelID(), ModelChange::Deleted});
    }
    for (auto it = m_updated.cbegin(); it != m_updated.cend(); ++it) {
        PersistentModel *m = it.key();
        const auto v = flushed.newVersions.constFind(m);
        if (v == flushed.newVersions.cend())
            continue;
        m->m_dirty = 0;
        if (v.value() == 0) {
            // Another context deleted the row meanwhile.
            m->m_state = PersistentModel::State::Deleted;
            m_registry[&m->entitySchema()].remove(m->m_rowId);
            continue;
        }
        m->m_version = v.value();
        changes.changes.append({m->entitySchema().name, m->modelID(), ModelChange::Updated});
    }
    for (const auto &m : m_inserted) {
        m->m_rowId = flushed.newRows.value(m.get());
        m->m_version = 1;
        m->m_state = PersistentModel::State::Persisted;
        registerModel(m);
        changes.changes.append({m->entitySchema().name, m->modelID(), ModelChange::Inserted});
    }
    m_inserted.clear();
    m_updated.clear();
    m_deleted.clear();
    lock.unlock();
    // The deleted rows are zeroed in the store; the log still holds the pages
    // as they were until it is written back and emptied. The save itself
    // stands even when that cannot be done at once.
    if (deletedSecret && m_container)
        m_container->emptyLogOfDeleted();

    if (changes.isEmpty())
        return;
    Q_EMIT didSave(changes);
    if (m_container)
        Q_EMIT m_container->didSave(changes);
}

void ModelContext::rollback()
{
    PersistentModel::revisionsMayChange();
    for (const auto &m : m_inserted) {
        m->m_state = PersistentModel::State::Transient;
        m->m_context = nullptr;
    }
    m_inserted.clear();
    for (auto it = m_deleted.cbegin(); it != m_deleted.cend(); ++it) {
        it.key()->m_state = PersistentModel::State::Persisted;
        if (it.key()->m_dirty)
            m_updated.insert(it.key(), it.value());
    }
    m_deleted.clear();
    const auto updated = std::exchange(m_updated, {});
    if (updated.isEmpty() || !m_connection || !m_connection->db)
        return;
    QMutexLocker lock(&m_connection->mutex);
    for (auto it = updated.cbegin(); it != updated.cend(); ++it) {
        PersistentModel *m = it.key();
        const EntitySchema &entity = m->entitySchema();
        const EntitySql &s = m_connection->sqlFor(entity);
        const quint64 dirty = std::exchange(m->m_dirty, 0);
        try {
            SqlStatement &st = m_connection->statement(QStringLiteral("SELECT ") + s.selectList
                                                       + QStringLiteral(" FROM ") + s.table
                                                       + QStringLiteral(" WHERE _pk = ?"));
            st.bind(1, m->m_rowId);
            if (st.step()) {
                m->m_version = st.columnInteger(1);
                m->readRow(RowReader(st.handle(), s.selectColumnOfField));
            } else {
                m->m_state = PersistentModel::State::Deleted;
            }
            st.reset();
        } catch (const StoreError &) {
            // The record keeps its values; nothing is pending any more.
        }
        for (int f : s.lazyFields)
            if ((dirty >> f) & 1u) {
                m->unloadLazy(f);
                m->m_loaded &= ~(quint64(1) << f);
            }
    }
}

void ModelContext::checkQuery(const EntitySchema &entity, const Predicate &predicate) const
{
    if (!m_connection || !m_connection->db)
        throw StoreError(QStringLiteral("The store is closed."));
    if (predicate.mixesModels() || (predicate.entity() && predicate.entity() != &entity))
        throw StoreError(QStringLiteral("The predicate does not belong to %1.").arg(entity.name),
                         StoreError::Kind::InvalidQuery);
}

void ModelContext::withPendingChanges(Flushed &flushed, const std::function<void()> &query)
{
    // Pending changes are written inside a savepoint that is rolled back after
    // the query, so the query sees them and the file never keeps them.
    StoreConnection &c = *m_connection;
    const bool flush = hasChanges();
    try {
        if (flush) {
            c.exec("SAVEPOINT qb_fetch");
            writePending(&flushed);
        }
        query();
        if (flush) {
            c.exec("ROLLBACK TO qb_fetch");
            c.exec("RELEASE qb_fetch");
        }
    } catch (...) {
        if (flush) {
            c.execQuietly("ROLLBACK TO qb_fetch");
            c.execQuietly("RELEASE qb_fetch");
        }
        throw;
    }
}

namespace {
void bindQuery(SqlStatement &st, const Predicate &predicate, std::optional<qint64> limit, qint64 offset)
{
    int p = 1;
    for (const QVariant &v : predicate.bindings())
        StoreSql::bindValue(st.handle(), p++, v);
    if (limit.has_value() || offset > 0) {
        st.bind(p++, limit.value_or(-1));
        st.bind(p++, offset);
    }
}
} // namespace

QString StoreSql::orderBy(const EntitySchema &entity, const QList<SortDescriptor> &sorts)
{
    if (sorts.isEmpty())
        return {};
    QStringList keys;
    for (const SortDescriptor &d : sorts) {
        if (d.entity != &entity)
            throw StoreError(QStringLiteral("A sort key does not belong to %1.").arg(entity.name),
                             StoreError::Kind::InvalidQuery);
        keys.append(StoreSql::quoted(entity.columns[d.field].name) + (d.ascending ? u" ASC" : u" DESC"));
    }
    // Ties keep the order in which the rows were stored.
    keys.append(sorts.last().ascending ? QStringLiteral("_pk ASC") : QStringLiteral("_pk DESC"));
    return QStringLiteral(" ORDER BY ") + keys.join(QStringLiteral(", "));
}

// A record of this context that another context saved since it was read.
bool ModelContext::isStale(const PersistentModel &model, qint64 storedVersion)
{
    return model.m_version != storedVersion && model.m_dirty == 0
           && model.m_state == PersistentModel::State::Persisted;
}

// Takes the stored values in (`read` fills the fields that are not lazy);
// the lazy ones load again on their next access.
void ModelContext::refresh(PersistentModel &model, const EntitySql &sql, qint64 version,
                           const std::function<void(PersistentModel &)> &read)
{
    PersistentModel::revisionsMayChange();
    read(model);
    model.m_version = version;
    for (int f : sql.lazyFields)
        if ((model.m_loaded >> f) & 1u)
            model.unloadLazy(f);
    model.m_loaded &= ~sql.lazyMask;
}

void ModelContext::adoptModels(const EntitySchema &entity, QList<std::shared_ptr<PersistentModel>> &read,
                               const Sink &sink, QList<QUuid> &stale)
{
    auto &rows = m_registry[&entity];
    for (std::shared_ptr<PersistentModel> &m : read) {
        if (!m || &m->entitySchema() != &entity || m->m_context || m->m_state != PersistentModel::State::Persisted)
            continue;
        if (auto existing = rows.value(m->m_rowId).lock()) {
            // Removed here meanwhile (saved or not): no longer listed.
            if (existing->isDeleted())
                continue;
            if (isStale(*existing, m->m_version))
                stale.append(existing->modelID());
            sink(std::move(existing));
            continue;
        }
        m->m_context = this;
        m->m_connection = m_connection;
        registerModel(m);
        sink(std::move(m));
    }
}

void ModelContext::fetchModels(const EntitySchema &entity, const Predicate &predicate,
                               const QList<SortDescriptor> &sorts, std::optional<qint64> limit, qint64 offset,
                               const std::function<void(qsizetype)> &reserve, const Sink &sink)
{
    checkQuery(entity, predicate);
    QMutexLocker lock(&m_connection->mutex);
    StoreConnection &c = *m_connection;
    const EntitySql &s = c.sqlFor(entity);

    QString sql = QStringLiteral("SELECT ") + s.selectList + QStringLiteral(" FROM ") + s.table;
    if (!predicate.selectsAll())
        sql += QStringLiteral(" WHERE ") + predicate.sql();
    sql += StoreSql::orderBy(entity, sorts);
    if (limit.has_value() || offset > 0)
        sql += QStringLiteral(" LIMIT ? OFFSET ?");
    if (limit)
        reserve(qsizetype(std::max<qint64>(0, std::min<qint64>(*limit, 100000))));

    Flushed flushed;
    auto &rows = m_registry[&entity];
    withPendingChanges(flushed, [&] {
        SqlStatement &st = c.statement(sql);
        bindQuery(st, predicate, limit, offset);
        sqlite3_stmt *raw = st.handle();
        RowReader::StringPool pool;
        const RowReader reader(raw, s.selectColumnOfField, &pool);
        while (st.step()) {
            const qint64 row = sqlite3_column_int64(raw, 0);
            const qint64 version = sqlite3_column_int64(raw, 1);
            if (auto pending = flushed.insertedRows.value(row)) {
                sink(std::move(pending));
                continue;
            }
            if (auto existing = rows.value(row).lock()) {
                if (isStale(*existing, version))
                    refresh(*existing, s, version, [&](PersistentModel &m) { m.readRow(reader); });
                sink(std::move(existing));
                continue;
            }
            std::shared_ptr<PersistentModel> m = entity.create();
            m->m_context = this;
            m->m_connection = m_connection;
            m->m_rowId = row;
            m->m_version = version;
            m->m_state = PersistentModel::State::Persisted;
            m->m_loaded = ~s.lazyMask;
            m->readRow(reader);
            registerModel(m);
            sink(std::move(m));
        }
        st.reset();
    });
}

qint64 ModelContext::countModels(const EntitySchema &entity, const Predicate &predicate, std::optional<qint64> limit,
                                 qint64 offset)
{
    checkQuery(entity, predicate);
    QMutexLocker lock(&m_connection->mutex);
    StoreConnection &c = *m_connection;
    QString inner = QStringLiteral("SELECT 1 FROM ") + c.sqlFor(entity).table;
    if (!predicate.selectsAll())
        inner += QStringLiteral(" WHERE ") + predicate.sql();
    const QString sql = QStringLiteral("SELECT count(*) FROM (") + inner
        + (limit.has_value() || offset > 0 ? QStringLiteral(" LIMIT ? OFFSET ?)") : QStringLiteral(")"));
    Flushed flushed;
    qint64 count = 0;
    withPendingChanges(flushed, [&] {
        SqlStatement &st = c.statement(sql);
        bindQuery(st, predicate, limit, offset);
        if (st.step())
            count = st.columnInteger(0);
        st.reset();
    });
    return count;
}
