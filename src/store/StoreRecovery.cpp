#include "StoreRecovery.h"

#include "ModelContainer.h"
#include "StoreConnection.h"
#include "StoreError.h"
#include "StoreLeafScan.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include <sqlite3.h>

#include <limits>
#include <memory>
#include <vector>

namespace {

struct DbCloser {
    void operator()(sqlite3 *db) const { sqlite3_close_v2(db); }
};
using Db = std::unique_ptr<sqlite3, DbCloser>;

struct StatementFinalizer {
    void operator()(sqlite3_stmt *st) const { sqlite3_finalize(st); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

struct ValueFree {
    void operator()(sqlite3_value *v) const { sqlite3_value_free(v); }
};
using Value = std::unique_ptr<sqlite3_value, ValueFree>;
using Row = std::vector<Value>;

// Set by the caller to stop a rebuild; looked at between batches.
thread_local const std::atomic<bool> *stopRequest = nullptr;

void stopIfAsked()
{
    if (stopRequest && *stopRequest)
        throw StoreError(QStringLiteral("The rebuild was stopped."));
}

// Rows read in one go before they are written, by count and by bytes.
constexpr int kBatchRows = 500;
constexpr qint64 kBatchBytes = qint64(32) << 20;

Db openDb(const QString &path, int flags)
{
    sqlite3 *raw = nullptr;
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &raw, flags, nullptr);
    Db db(raw);
    if (rc != SQLITE_OK)
        throw StoreSql::error(db.get(), rc);
    sqlite3_busy_timeout(db.get(), 3000);
    return db;
}

Statement prepare(sqlite3 *db, const QString &sql)
{
    sqlite3_stmt *raw = nullptr;
    const QByteArray utf8 = sql.toUtf8();
    const int rc = sqlite3_prepare_v2(db, utf8.constData(), int(utf8.size()), &raw, nullptr);
    Statement st(raw);
    if (rc != SQLITE_OK)
        throw StoreSql::error(db, rc);
    return st;
}

void exec(sqlite3 *db, const char *sql)
{
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        throw StoreSql::error(db, rc);
}

QString quoted(const QString &name) { return u'"' + QString(name).replace(u'"', QStringLiteral("\"\"")) + u'"'; }

// The columns of a table, in order; empty when it cannot be read.
QStringList columnsOf(sqlite3 *db, const QString &table)
{
    QStringList out;
    try {
        Statement st = prepare(db, QStringLiteral("SELECT name FROM pragma_table_info(?)"));
        const QByteArray name = table.toUtf8();
        sqlite3_bind_text(st.get(), 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
        while (sqlite3_step(st.get()) == SQLITE_ROW)
            out.append(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st.get(), 0))));
    } catch (const StoreError &) {
        return {};
    }
    return out;
}

// Copies one table's readable rows from `from` to `to`, in row order.
class TableCopy
{
public:
    TableCopy(sqlite3 *from, sqlite3 *to, const QString &table, const QStringList &columns)
        : m_from(from), m_to(to)
    {
        QStringList params;
        for (qsizetype i = 0; i < columns.size(); ++i)
            params.append(QStringLiteral("?"));
        QStringList names;
        for (const QString &c : columns)
            names.append(quoted(c));
        m_select = QStringLiteral("SELECT ") + names.join(u", ") + QStringLiteral(" FROM ") + quoted(table)
            + QStringLiteral(" WHERE _pk >= ? ORDER BY _pk");
        m_probe = QStringLiteral("SELECT _pk FROM ") + quoted(table) + QStringLiteral(" WHERE _pk >= ? ORDER BY _pk LIMIT 1");
        m_insert = prepare(to, QStringLiteral("INSERT OR IGNORE INTO ") + quoted(table) + QStringLiteral(" (")
                                   + names.join(u", ") + QStringLiteral(") VALUES (") + params.join(u", ") + u')');
        m_columns = int(columns.size());
    }

    // Returns the number of places where rows could not be read.
    qint64 run()
    {
        qint64 lost = 0;
        qint64 next = std::numeric_limits<qint64>::min() + 1;
        // Every round moves `next` forward; the bound only guards against a
        // file damaged in ways no one foresaw.
        for (int round = 0; round < 100000; ++round) {
            qint64 last = next - 1;
            if (copyFrom(next, &last))
                return lost;
            ++lost;
            // Not a row further: the row at `next` itself cannot be read.
            const std::optional<qint64> resume = readableAfter(last < next ? next : last);
            if (!resume)
                return lost;
            next = *resume;
        }
        return lost;
    }

private:
    enum class Probe { Row, End, Damaged };

    // Copies the rows from `start` on; false when a damaged page stopped it
    // (`last` is then the last row copied).
    bool copyFrom(qint64 start, qint64 *last)
    {
        Statement select = prepareSource(m_select);
        if (!select)
            return false;
        sqlite3_bind_int64(select.get(), 1, start);
        for (;;) {
            std::vector<Row> batch;
            qint64 bytes = 0;
            int rc = SQLITE_ROW;
            while (int(batch.size()) < kBatchRows && bytes < kBatchBytes
                   && (rc = sqlite3_step(select.get())) == SQLITE_ROW) {
                Row row;
                for (int c = 0; c < m_columns; ++c) {
                    row.emplace_back(sqlite3_value_dup(sqlite3_column_value(select.get(), c)));
                    bytes += sqlite3_column_bytes(select.get(), c);
                }
                batch.push_back(std::move(row));
            }
            write(batch);
            if (!batch.empty())
                *last = sqlite3_value_int64(batch.back()[0].get());
            if (rc == SQLITE_DONE)
                return true;
            if (rc != SQLITE_ROW)
                return false;
        }
    }

    void write(const std::vector<Row> &batch)
    {
        stopIfAsked();
        if (batch.empty())
            return;
        exec(m_to, "BEGIN IMMEDIATE");
        try {
            for (const Row &row : batch) {
                sqlite3_reset(m_insert.get());
                for (int c = 0; c < m_columns; ++c)
                    sqlite3_bind_value(m_insert.get(), c + 1, row[size_t(c)].get());
                const int rc = sqlite3_step(m_insert.get());
                if (rc != SQLITE_DONE)
                    throw StoreSql::error(m_to, rc);
            }
            exec(m_to, "COMMIT");
        } catch (...) {
            sqlite3_exec(m_to, "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
    }

    // A statement on the damaged store; nothing when even that fails.
    Statement prepareSource(const QString &sql)
    {
        sqlite3_stmt *raw = nullptr;
        const QByteArray utf8 = sql.toUtf8();
        const int rc = sqlite3_prepare_v2(m_from, utf8.constData(), int(utf8.size()), &raw, nullptr);
        Statement st(raw);
        return rc == SQLITE_OK ? std::move(st) : Statement();
    }

    Probe probe(qint64 from, qint64 *pk)
    {
        Statement st = prepareSource(m_probe);
        if (!st)
            return Probe::Damaged;
        sqlite3_bind_int64(st.get(), 1, from);
        const int rc = sqlite3_step(st.get());
        if (rc == SQLITE_ROW) {
            *pk = sqlite3_column_int64(st.get(), 0);
            return Probe::Row;
        }
        return rc == SQLITE_DONE ? Probe::End : Probe::Damaged;
    }

    // The first row that can be read again after a damaged stretch that
    // follows row `last`: steps twice as far each time until a seek works,
    // then halves the gap back to where it starts to work.
    std::optional<qint64> readableAfter(qint64 last)
    {
        qint64 pk = 0;
        qint64 damaged = last;
        qint64 step = 1;
        qint64 works = 0;
        for (;;) {
            if (last > std::numeric_limits<qint64>::max() - step)
                return std::nullopt;
            const qint64 at = last + step;
            if (probe(at, &pk) != Probe::Damaged) {
                works = at;
                break;
            }
            damaged = at;
            if (step > std::numeric_limits<qint64>::max() / 2)
                return std::nullopt;
            step *= 2;
        }
        while (works - damaged > 1) {
            const qint64 mid = damaged + (works - damaged) / 2;
            if (probe(mid, &pk) == Probe::Damaged)
                damaged = mid;
            else
                works = mid;
        }
        if (probe(works, &pk) != Probe::Row)
            return std::nullopt;
        return pk;
    }

    sqlite3 *m_from;
    sqlite3 *m_to;
    QString m_select;
    QString m_probe;
    Statement m_insert;
    int m_columns = 0;
};

// Rows of `table` on leaf pages that its tree no longer reaches (a lost root
// or inner page): every page of the file that is no other tree's and not free
// is read, and the rows whose shape is the table's are copied.
void copyLooseRows(sqlite3 *from, sqlite3 *to, const QString &damagedPath, const QString &table)
{
    // Pages still in the log belong in the file before it is read.
    sqlite3_exec(from, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
    StoreLeafScan::File file;
    if (!file.open(damagedPath))
        return;

    QStringList names;
    QList<StoreLeafScan::Affinity> shape;
    {
        Statement info = prepare(from, QStringLiteral("SELECT name, type, pk FROM pragma_table_info(?) ORDER BY cid"));
        const QByteArray name = table.toUtf8();
        sqlite3_bind_text(info.get(), 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
        while (sqlite3_step(info.get()) == SQLITE_ROW) {
            const QString column = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(info.get(), 0)));
            const QString type = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(info.get(), 1)));
            names.append(column);
            shape.append(column == u"_pk" && sqlite3_column_int(info.get(), 2) == 1 ? StoreLeafScan::Affinity::RowId
                                                                                : StoreLeafScan::affinityOf(type));
        }
    }
    if (shape.isEmpty() || shape.first() != StoreLeafScan::Affinity::RowId)
        return;
    const QStringList targetColumns = columnsOf(to, table);

    // Pages of every other tree, and free pages, are not this table's.
    QSet<quint32> skip;
    file.markTree(1, &skip);
    {
        Statement roots = prepare(from, QStringLiteral("SELECT rootpage FROM sqlite_master WHERE rootpage > 0 AND name <> ?"));
        const QByteArray name = table.toUtf8();
        sqlite3_bind_text(roots.get(), 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
        while (sqlite3_step(roots.get()) == SQLITE_ROW)
            file.markTree(quint32(sqlite3_column_int64(roots.get(), 0)), &skip);
    }
    file.markFreePages(&skip);

    // One insert for each length of record (older rows may have fewer columns).
    std::vector<Statement> inserts(size_t(shape.size()) + 1);
    std::vector<QList<int>> fieldsOf(size_t(shape.size()) + 1);
    auto insertFor = [&](size_t count) -> sqlite3_stmt * {
        if (!inserts[count]) {
            QStringList columns{QStringLiteral("_pk")};
            QStringList params{QStringLiteral("?")};
            for (int i = 1; i < int(count); ++i)
                if (targetColumns.contains(names[i])) {
                    columns.append(quoted(names[i]));
                    params.append(QStringLiteral("?"));
                    fieldsOf[count].append(i);
                }
            inserts[count] = prepare(to, QStringLiteral("INSERT OR IGNORE INTO ") + quoted(table) + QStringLiteral(" (")
                                             + columns.join(u", ") + QStringLiteral(") VALUES (") + params.join(u", ")
                                             + u')');
        }
        return inserts[count].get();
    };
    const int encoding = file.textEncoding() == 2 ? SQLITE_UTF16LE : file.textEncoding() == 3 ? SQLITE_UTF16BE : SQLITE_UTF8;
    int pending = 0;
    exec(to, "BEGIN IMMEDIATE");
    try {
        file.scanLeaves(skip, shape, [&](qint64 rowId, const std::vector<StoreLeafScan::Value> &values) {
            sqlite3_stmt *insert = insertFor(values.size());
            sqlite3_reset(insert);
            sqlite3_bind_int64(insert, 1, rowId);
            int parameter = 2;
            for (int field : fieldsOf[values.size()]) {
                const StoreLeafScan::Value &v = values[size_t(field)];
                using K = StoreLeafScan::Value::Kind;
                switch (v.kind) {
                case K::Null: sqlite3_bind_null(insert, parameter); break;
                case K::Integer: sqlite3_bind_int64(insert, parameter, v.integer); break;
                case K::Real: sqlite3_bind_double(insert, parameter, v.real); break;
                case K::Text:
                    sqlite3_bind_text64(insert, parameter, v.bytes.constData(), sqlite3_uint64(v.bytes.size()),
                                        SQLITE_TRANSIENT, quint8(encoding));
                    break;
                case K::Blob:
                    sqlite3_bind_blob64(insert, parameter, v.bytes.constData(), sqlite3_uint64(v.bytes.size()),
                                        SQLITE_TRANSIENT);
                    break;
                }
                ++parameter;
            }
            const int rc = sqlite3_step(insert);
            if (rc != SQLITE_DONE)
                throw StoreSql::error(to, rc);
            if (++pending == kBatchRows) {
                stopIfAsked();
                exec(to, "COMMIT");
                exec(to, "BEGIN IMMEDIATE");
                pending = 0;
            }
        });
        exec(to, "COMMIT");
    } catch (...) {
        sqlite3_exec(to, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

} // namespace

void StoreRecovery::removeStore(const QString &path)
{
    for (const QString &suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
        QFile::remove(path + suffix);
}

StoreRecovery::Result StoreRecovery::rebuild(const QString &damaged, const QString &target, const StoreSchema &schema,
                                             const std::atomic<bool> *cancelled)
{
    Result result;
    stopRequest = cancelled;
    const auto forget = qScopeGuard([] { stopRequest = nullptr; });
    try {
        // The new store with the schema's tables, indexes and version.
        ModelContainer::open(target, schema).reset();
        Db to = openDb(target, SQLITE_OPEN_READWRITE);
        Db from;
        try {
            from = openDb(damaged, SQLITE_OPEN_READWRITE);
        } catch (const StoreError &) {
            return result;  // nothing can be read: an empty store
        }
        for (const EntitySchema *entity : schema.entities) {
            QStringList tables{entity->table};
            for (const ColumnDef &c : entity->columns)
                if (c.lazy) {
                    tables.append(StoreSql::lazyTableName(*entity));
                    break;
                }
            for (const QString &table : tables) {
                // The columns both know, _pk first.
                const QStringList present = columnsOf(from.get(), table);
                if (!present.contains(QStringLiteral("_pk")))
                    continue;
                QStringList columns{QStringLiteral("_pk")};
                for (const QString &c : columnsOf(to.get(), table))
                    if (c != u"_pk" && present.contains(c))
                        columns.append(c);
                const qint64 lost = TableCopy(from.get(), to.get(), table, columns).run();
                result.lostRanges += lost;
                if (lost > 0)
                    copyLooseRows(from.get(), to.get(), damaged, table);
            }
            // Byte fields whose record was lost go too.
            if (tables.size() > 1)
                exec(to.get(), (QStringLiteral("DELETE FROM ") + quoted(tables[1]) + QStringLiteral(" WHERE _pk NOT IN (SELECT _pk FROM ")
                                + quoted(tables[0]) + u')')
                                   .toUtf8()
                                   .constData());
        }
        Statement count = prepare(to.get(), QStringLiteral("SELECT count(*) FROM ") + quoted(schema.entities.first()->table));
        if (sqlite3_step(count.get()) == SQLITE_ROW)
            result.clips = sqlite3_column_int64(count.get(), 0);
        count.reset();
        exec(to.get(), "PRAGMA wal_checkpoint(TRUNCATE)");
    } catch (...) {
        removeStore(target);
        throw;
    }
    return result;
}
