#pragma once

#include "Schema.h"

#include <QUuid>
#include <QtGlobal>

#include <QByteArrayView>
#include <QList>
#include <QString>

#include <functional>
#include <memory>

class ModelContext;
class RowReader;
class RowWriter;
struct StoreConnection;

// Base of the stored records (clips, snippets, rules, smart collections).
// A record is made unsaved, inserted into a model context and saved; from then
// on it belongs to that context, which tracks the fields that change. Records
// are shared through std::shared_ptr; a context hands out the same object for
// the same row (identity map).
class PersistentModel
{
public:
    virtual ~PersistentModel();
    PersistentModel(const PersistentModel &) = delete;
    PersistentModel &operator=(const PersistentModel &) = delete;

    virtual const EntitySchema &entitySchema() const = 0;
    // The record's unique `id` (field 0).
    virtual QUuid modelID() const = 0;

    // The context the record belongs to; null for a new record that was never
    // inserted, or once its context is gone.
    ModelContext *modelContext() const { return m_context; }
    // Removed from its context (saved or not).
    bool isDeleted() const { return m_state == State::PendingDelete || m_state == State::Deleted; }
    // Unsaved changes: a pending insert or changed fields.
    bool hasChanges() const { return m_state == State::PendingInsert || m_dirty != 0; }
    // Names the record's current field values, for caches keyed by the id:
    // objects of one row holding the same saved values share it (in any
    // context), and every change in memory or read from the store gives a
    // new one.
    quint64 revision() const
    {
        if (m_state == State::Persisted && m_dirty == 0)
            return quint64(m_version) << 1;
        return (m_stamp << 1) | 1u;
    }
    // Moves on whenever the revision of any record (of any model, in any
    // context) may have changed: a cache that checked its records' revisions
    // need not check again while it stays the same.
    static quint64 revisionEpoch();
    // Records made so far in this process, of any model: how many objects a
    // step made (tests).
    static quint64 madeCount();

    // Drops loaded big byte fields that have no unsaved change; they load
    // again on the next access.
    void releaseLoadedData();

    // Reads lazy field `field` of many records of one model from their store,
    // one query per batch of rows instead of one per record, and hands each
    // record's stored bytes to `sink` with its index in `models` (the bytes
    // are valid during the call only; nothing is kept in the records). Records
    // that have no stored row, or whose field is in memory (loaded or changed),
    // are not read: their indexes are returned, for the caller to take the
    // value in memory. A record whose row is gone gets no call. Throws
    // StoreError.
    using StoredBytesSink = std::function<void(qsizetype index, QByteArrayView bytes)>;
    static QList<qsizetype> readStoredBytes(const QList<const PersistentModel *> &models, int field,
                                            const StoredBytesSink &sink);

    // Where a StoreReader finds the stored value of lazy field `field` (for a
    // read on another thread): the store file and the row. Null (empty path)
    // when the value is in memory (loaded or changed), or the record has no
    // stored row or store.
    struct StoredLocation {
        QString path;
        qint64 row = 0;
        bool isNull() const { return path.isEmpty(); }
    };
    StoredLocation storedLocation(int field) const;

protected:
    PersistentModel();

    // Records that revisions may change (for revisionEpoch()).
    static void revisionsMayChange();
    // Called by every setter after the field's value changed.
    void didChange(int field);
    // Stores a new value of a field and reports the change (nothing when equal).
    template <typename T>
    void setField(T &slot, const T &value, int field)
    {
        if (slot == value)
            return;
        slot = value;
        didChange(field);
    }
    // Makes sure a lazily loaded field holds its stored value.
    void ensureLoaded(int field) const
    {
        if (!((m_loaded >> field) & 1u))
            loadLazy(field);
    }
    void markLoaded(int field) { m_loaded |= quint64(1) << field; }

    // Reads every field that is not lazy.
    virtual void readRow(const RowReader &row) = 0;
    // Reads one lazy field (row column of that field).
    virtual void readLazy(const RowReader &row, int field) = 0;
    // Forgets the value of one lazy field (it loads again on access).
    virtual void unloadLazy(int field) = 0;
    // Binds one field (any, lazy ones included).
    virtual void writeField(RowWriter &writer, int field) const = 0;

private:
    friend class ModelContext;
    friend struct ContextAccess;
    enum class State : quint8 { Transient, PendingInsert, Persisted, PendingDelete, Deleted };

    void loadLazy(int field) const;

    ModelContext *m_context = nullptr;
    std::weak_ptr<StoreConnection> m_connection;
    qint64 m_rowId = 0;
    qint64 m_version = 0;
    quint64 m_dirty = 0;
    quint64 m_stamp = 0;  // unique per change of an unsaved or changed record
    mutable quint64 m_loaded = ~quint64(0);  // lazy fields whose value is in memory
    State m_state = State::Transient;
};
