#pragma once

// Internal to the store library: the one SQLite connection of a container.

#include "Predicate.h"
#include "Schema.h"
#include "StoreError.h"

#include <QHash>
#include <QMutex>
#include <QRecursiveMutex>
#include <QString>
#include <QVariant>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Exception.h>
#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>

#include <atomic>
#include <functional>
#include <memory>

// How much of the store file a connection reads through a memory map.
#define QB_STORE_MMAP_SIZE "268435456"

class ModelContainer;
class RowReader;
struct sqlite3;

// A prepared statement of the connection (raw SQLite, errors as StoreError).
class SqlStatement
{
public:
    SqlStatement(sqlite3 *db, const QString &sql);
    ~SqlStatement();
    SqlStatement(const SqlStatement &) = delete;
    SqlStatement &operator=(const SqlStatement &) = delete;

    sqlite3_stmt *handle() const { return m_stmt; }
    // True while a row is available; throws StoreError on failure.
    bool step();
    // Steps to the end.
    void run();
    void reset();
    void bind(int parameter, qint64 value);
    qint64 columnInteger(int column) const;

private:
    sqlite3 *m_db;
    sqlite3_stmt *m_stmt = nullptr;
};

// The SQL of one model. Lazily loaded fields live in a side table keyed by the
// same _pk, so the rows of the main table stay small and dense.
struct EntitySql {
    QString table;               // quoted
    QString lazyTable;           // quoted side table; empty when the model has no lazy field
    QString selectList;          // "_pk", "_version" and the fields that are not lazy
    QString insert;              // main table; parameters numbered by field + 1
    QString insertLazy;          // side table; _pk is parameter fieldCount + 1
    QString remove;
    QList<int> nonLazyFields;
    QList<int> lazyFields;
    quint64 lazyMask = 0;
    int selectColumnOfField[64];  // column of each field in selectList (-1: lazy)
    int insertParamOfField[64];
};

struct StoreConnection {
    std::unique_ptr<SQLite::Database> db;
    QRecursiveMutex mutex;
    QString path;  // the store file, set at open
    ModelContainer *container = nullptr;
    QHash<const EntitySchema *, EntitySql> entities;
    QHash<QString, std::shared_ptr<SqlStatement>> statements;
    // Milliseconds of the monotonic clock.
    static qint64 monotonicMs();
    // When a statement of this connection last found the store locked by
    // another connection (monotonicMs(); 0: never).
    // A long write on a connection of its own (openAlongside) starts no
    // transaction while this connection waits, so its saves go first.
    std::atomic<qint64> lastBlockedAt{0};
    // How long a statement waits for another connection that holds the file.
    static constexpr int busyTimeoutMs = 3000;
    // Sets that wait, in steps of a millisecond, telling lastBlockedAt as it
    // waits (0: a statement fails at once with Busy).
    void setBusyWait(int ms);
    int busyWaitMs = 0;
    qint64 busySince = 0;

    // Opens another connection to the store file of `main` (without taking
    // its mutex), set up as the container's is, for a long write off the
    // main thread (the one thread that uses it). Its transactions hold
    // neither `main` nor the readers of the store; a save of `main` waits for
    // one of them at most. Throws StoreError.
    static std::shared_ptr<StoreConnection> openAlongside(const StoreConnection &main);
    // Whether a save of this connection waits for the lock now (or did a
    // moment ago and may still be on its way): a write alongside starts no
    // transaction meanwhile.
    bool saveWaits() const;
    // Runs `write` on a connection alongside `main` (opened for it), on the
    // calling thread, once no save of `main` waits: a write that may wait for
    // another writer, kept off the main thread and off `main`, so that the
    // main thread's reads and saves never wait for it. False (and nothing
    // run) when `main` is closed. Throws StoreError.
    static bool writeAlongside(const std::shared_ptr<StoreConnection> &main,
                               const std::function<void(StoreConnection &)> &write);
    // Held by writeAlongside() while its connection is open; closing or
    // replacing `db` takes it too, so that no such connection holds the file
    // while it is swapped.
    QMutex alongside;

    const EntitySql &sqlFor(const EntitySchema &entity);
    // A prepared statement from the cache, reset and without bindings.
    SqlStatement &statement(const QString &sql);
    // Runs SQL without results; throws StoreError.
    void exec(const char *sql);
    // Runs SQL, ignoring any failure.
    void execQuietly(const char *sql);

    // Reads one lazy field of one row; false when the row is gone.
    bool readLazy(const EntitySchema &entity, qint64 rowId, int field, const std::function<void(const RowReader &)> &read);
    // Reads one lazy field of many rows, given as (row, index) pairs, a batch
    // of rows per query; `sink` gets the index and the bytes of each row found.
    void readLazyBatch(const EntitySchema &entity, int field, QList<std::pair<qint64, qsizetype>> rows,
                       const std::function<void(qsizetype, QByteArrayView)> &sink);
};

namespace StoreSql {
QString quoted(const char *name);
// The side table that keeps a model's lazily loaded fields.
QString lazyTableName(const EntitySchema &entity);
void bindValue(sqlite3_stmt *statement, int parameter, const QVariant &value);
StoreError error(const SQLite::Exception &e, const QString &context = {});
StoreError error(sqlite3 *db, int code);
// " ORDER BY …" for `sorts` of `entity` (ties in stored order), empty for
// none. Throws StoreError when a key belongs to another model.
QString orderBy(const EntitySchema &entity, const QList<SortDescriptor> &sorts);
} // namespace StoreSql
