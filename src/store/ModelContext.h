#pragma once

#include "ModelChanges.h"
#include "PersistentModel.h"
#include "Predicate.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QUuid>

#include <functional>
#include <memory>
#include <vector>

#include "ModelContainer.h"
struct StoreConnection;
struct EntitySql;

// A unit of work on a container: records are inserted, changed and removed in
// memory, then save() writes everything in one transaction. A failed save
// leaves the file as it was, throws StoreError and keeps the pending changes.
// Fetches see the store with this context's pending changes applied. Within
// one context a row is always the same object. Main thread only.
class ModelContext : public QObject
{
    Q_OBJECT
public:
    explicit ModelContext(ModelContainer &container, QObject *parent = nullptr);
    ~ModelContext() override;

    ModelContainer *container() const { return m_container; }

    // Adds a new record; it is written by the next save. A record that belongs
    // to another context is left alone (false).
    bool insert(const std::shared_ptr<PersistentModel> &model);
    // Removes a record; an unsaved insert is simply dropped.
    void remove(const std::shared_ptr<PersistentModel> &model);

    bool hasChanges() const;
    // Writes every pending change in one transaction. Throws StoreError.
    void save();
    // Forgets every pending change: inserts are dropped, removed records come
    // back, changed records read their stored values again.
    void rollback();

    // Forgets the records nobody holds any more and lets the container give
    // back its cached pages: for when a large fetch has been let go.
    void releaseMemory();

    // Saves by itself shortly after each change (errors are printed).
    void setAutosaveEnabled(bool enabled);
    bool autosaveEnabled() const { return m_autosave; }

    template <typename T>
    QList<std::shared_ptr<T>> fetch(const FetchDescriptor<T> &descriptor = {})
    {
        QList<std::shared_ptr<T>> out;
        fetchModels(T::schema(), descriptor.predicate, descriptor.sortBy, descriptor.fetchLimit,
                    descriptor.fetchOffset, [&out](qsizetype expected) { out.reserve(expected); },
                    [&out](std::shared_ptr<PersistentModel> &&m) { out.append(std::static_pointer_cast<T>(std::move(m))); });
        return out;
    }
    template <typename T>
    qint64 fetchCount(const FetchDescriptor<T> &descriptor = {})
    {
        return countModels(T::schema(), descriptor.predicate, descriptor.fetchLimit, descriptor.fetchOffset);
    }
    // The record with this id, or null.
    template <typename T>
    std::shared_ptr<T> find(const QUuid &id)
    {
        FetchDescriptor<T> d;
        d.predicate = Field<QUuid>(&T::schema, 0) == id;
        d.fetchLimit = 1;
        const auto found = fetch(d);
        return found.isEmpty() ? nullptr : found.first();
    }

    // Takes over records read on another thread (StoreReader::readAll()), in
    // their order: a row this context already holds stays the same object
    // (read again when it was saved elsewhere since), one it removed is left
    // out, the others belong to this context from now on. Throws StoreError.
    template <typename T>
    QList<std::shared_ptr<T>> adopt(QList<std::shared_ptr<PersistentModel>> read)
    {
        QList<std::shared_ptr<T>> out;
        out.reserve(read.size());
        QList<QUuid> stale;
        adoptModels(T::schema(), read, [&out](std::shared_ptr<PersistentModel> &&m) {
            out.append(std::static_pointer_cast<T>(std::move(m)));
        }, stale);
        if (!stale.isEmpty()) {
            FetchDescriptor<T> d;
            d.predicate = Field<QUuid>(&T::schema, 0).in(stale);
            fetch(d);  // the same objects, with their stored values
        }
        return out;
    }

Q_SIGNALS:
    // A field of a record of this context changed in memory.
    void objectChanged(PersistentModel *model, int field);
    // This context saved.
    void didSave(const ModelChanges &changes);

private:
    friend class PersistentModel;
    using Sink = std::function<void(std::shared_ptr<PersistentModel> &&)>;
    void fetchModels(const EntitySchema &entity, const Predicate &predicate, const QList<SortDescriptor> &sorts,
                     std::optional<qint64> limit, qint64 offset, const std::function<void(qsizetype)> &reserve,
                     const Sink &sink);
    void adoptModels(const EntitySchema &entity, QList<std::shared_ptr<PersistentModel>> &read, const Sink &sink,
                     QList<QUuid> &stale);
    static bool isStale(const PersistentModel &model, qint64 storedVersion);
    static void refresh(PersistentModel &model, const EntitySql &sql, qint64 version,
                        const std::function<void(PersistentModel &)> &read);
    qint64 countModels(const EntitySchema &entity, const Predicate &predicate, std::optional<qint64> limit,
                       qint64 offset);
    void modelDidChange(PersistentModel *model, int field);
    void scheduleAutosave();
    std::shared_ptr<PersistentModel> registered(const EntitySchema &entity, qint64 rowId) const;
    void registerModel(const std::shared_ptr<PersistentModel> &model);

    struct Flushed;
    void writePending(Flushed *flushed);
    void checkQuery(const EntitySchema &entity, const Predicate &predicate) const;
    void withPendingChanges(Flushed &flushed, const std::function<void()> &query);

    QPointer<ModelContainer> m_container;
    std::shared_ptr<StoreConnection> m_connection;
    // Identity map: one object per row and model.
    QHash<const EntitySchema *, QHash<qint64, std::weak_ptr<PersistentModel>>> m_registry;
    qsizetype m_registryPruneAt = 4096;
    std::vector<std::shared_ptr<PersistentModel>> m_inserted;
    QHash<PersistentModel *, std::shared_ptr<PersistentModel>> m_updated;
    QHash<PersistentModel *, std::shared_ptr<PersistentModel>> m_deleted;
    bool m_autosave = false;
    bool m_autosaveScheduled = false;
};
