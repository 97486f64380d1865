#include "RetentionSweep.h"

#include "ClipboardItem.h"
#include "ModelContainer.h"
#include "ModelRow.h"
#include "StoreConnection.h"
#include "StoreError.h"
#include "platform/base/Dates.h"
#include "platform/base/Diagnostics.h"
#include "platform/base/Timings.h"

#include <QElapsedTimer>
#include <QMutexLocker>
#include <QScopeGuard>

#include <sqlite3.h>

#include <chrono>
#include <thread>

namespace {

// How often a deletion held up by a reader of the log looks again.
constexpr int kLogRetryMs = 10;

void sleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// Writes the log back into the store file and empties it, without waiting
// for anyone; false when a reader or writer kept it from being emptied.
bool emptyLog(sqlite3 *db)
{
    sqlite3_busy_timeout(db, 0);
    const int rc = sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    sqlite3_busy_timeout(db, StoreConnection::busyTimeoutMs);
    return rc == SQLITE_OK;
}

// Writes the log back into the store file without waiting for anyone, and
// empties it once it holds `limit` bytes; while a reader keeps it from being
// emptied, waits (false: cancelled meanwhile). Emptying takes the writers'
// lock: while `saveWaits`, it is not tried, and it is tried only once all the
// log is written back, so that the lock is held only to look at the readers.
bool keepLogSmall(sqlite3 *db, qint64 pageSize, qint64 limit, const std::atomic<bool> &cancelled,
                  const std::function<bool()> &saveWaits)
{
    int logFrames = 0;
    int copiedFrames = 0;
    // Busy while another connection writes the log back (a save's automatic
    // write-back): the log's size is unknown then (-1 frames) and is looked
    // at again once that is done.
    for (;;) {
        const int rc = sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logFrames, &copiedFrames);
        if (rc == SQLITE_OK)
            break;
        if ((rc & 0xff) != SQLITE_BUSY && (rc & 0xff) != SQLITE_LOCKED)
            throw StoreSql::error(db, rc);
        if (cancelled)
            return false;
        sleepMs(1);
    }
    if (qint64(logFrames) * pageSize < limit)
        return true;
    sqlite3_busy_timeout(db, 0);
    const auto restore = qScopeGuard([db] { sqlite3_busy_timeout(db, StoreConnection::busyTimeoutMs); });
    bool waited = false;
    for (bool first = true; !cancelled; first = false) {
        if (saveWaits()) {
            sleepMs(1);
            continue;
        }
        // A reader of older pages keeps some of the log from being written back.
        const bool copied = (first || sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logFrames,
                                                               &copiedFrames) == SQLITE_OK)
                            && copiedFrames >= logFrames;
        const int rc = copied ? sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, &logFrames, &copiedFrames)
                              : SQLITE_BUSY;
        if (rc == SQLITE_OK) {
            if (waited)
                Timings::mark(QStringLiteral("retention goes on"));
            return true;
        }
        if ((rc & 0xff) != SQLITE_BUSY && (rc & 0xff) != SQLITE_LOCKED)
            throw StoreSql::error(db, rc);
        if (!std::exchange(waited, true))
            Timings::mark(QStringLiteral("retention waits for a reader of the log"));
        sleepMs(kLogRetryMs);
    }
    return false;
}

} // namespace

qint64 RetentionSweep::deleteItemsOlderThan(const std::shared_ptr<StoreConnection> &connection, int days,
                                            const std::atomic<bool> &cancelled,
                                            const std::function<void(const ModelChanges &, bool)> &deleted,
                                            const Pace &pace, qint64 lastRow)
{
    const QDateTime cutoff = Dates::addCalendarDays(Clock::now(), -days);
    if (!cutoff.isValid() || !connection)
        return 0;
    const std::shared_ptr<StoreConnection> own = StoreConnection::openAlongside(*connection);
    StoreConnection &c = *own;
    sqlite3 *db = c.db->getHandle();
    // This connection writes the log back itself, between its transactions.
    sqlite3_wal_autocheckpoint(db, 0);
    SqlStatement &pageSizeQuery = c.statement(QStringLiteral("PRAGMA page_size"));
    const qint64 pageSize = pageSizeQuery.step() ? pageSizeQuery.columnInteger(0) : 4096;
    pageSizeQuery.reset();

    const EntitySchema &entity = ClipboardItem::schema();
    const QString table = u'"' + entity.table + u'"';
    // The oldest first, by the timestamp index; the masked ones are told of
    // so that the log keeps no copy of them.
    const QString sql = QStringLiteral("DELETE FROM %1 WHERE _pk IN (SELECT _pk FROM %1 WHERE \"timestamp\" < ?1 "
                                       "AND \"isPinned\" = 0 AND _pk <= ?3 ORDER BY \"timestamp\" LIMIT ?2) "
                                       "RETURNING \"id\", COALESCE(\"maskMode\", '') <> ''")
                            .arg(table);

    qint64 total = 0;
    ModelChanges untold;
    bool untoldMasked = false;
    QElapsedTimer sinceTold;
    sinceTold.start();
    const auto tell = [&] {
        if (untold.isEmpty())
            return;
        // The log keeps no copy of a masked clip: emptied here, off the
        // caller's thread, unless a reader holds it (then the caller goes on
        // trying).
        if (untoldMasked && emptyLog(db))
            untoldMasked = false;
        deleted(std::exchange(untold, {}), std::exchange(untoldMasked, false));
        sinceTold.restart();
    };
    // What was deleted is told of, also when a later transaction failed.
    const auto tellRest = qScopeGuard(tell);

    // A save of the container waits for the lock: it goes first.
    const std::function<bool()> saveWaits = [&connection] { return connection->saveWaits(); };
    int batch = std::clamp(pace.firstBatch, 1, std::max(1, pace.largestBatch));
    while (!cancelled) {
        while (!cancelled && saveWaits())
            sleepMs(1);
        // Also before the first deletion: a sweep stopped earlier may have
        // left the log large.
        if (cancelled || !keepLogSmall(db, pageSize, pace.logLimitBytes, cancelled, saveWaits))
            break;
        int rows = 0;
        QElapsedTimer timer;
        timer.start();
        qint64 took = 0;
        c.exec("BEGIN IMMEDIATE");
        try {
            SqlStatement &st = c.statement(sql);
            st.bind(1, StoreValues::dateValue(cutoff));
            st.bind(2, batch);
            st.bind(3, lastRow);
            while (st.step()) {
                const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(st.handle(), 0));
                untold.changes.append({entity.name, QUuid::fromString(QLatin1String(text)), ModelChange::Deleted});
                untoldMasked = untoldMasked || st.columnInteger(1) != 0;
                ++rows;
            }
            st.reset();
            c.exec("COMMIT");
            took = timer.elapsed();
        } catch (const StoreError &e) {
            c.execQuietly("ROLLBACK");
            untold.changes.resize(untold.changes.size() - rows);
            if (e.kind() == StoreError::Kind::Damaged) {
                QMutexLocker lock(&connection->mutex);
                if (connection->container)
                    connection->container->reportDamage();
            }
            throw;
        }
        total += rows;
        if (rows < batch)
            break;
        if (sinceTold.elapsed() >= pace.tellEveryMs)
            tell();
        // As many next time as fit in the time a transaction may take.
        if (took * 2 < pace.transactionMs)
            batch = std::min(batch * 2, std::max(1, pace.largestBatch));
        else if (took > pace.transactionMs * 2)
            batch = std::max(batch / 2, 1);
    }
    tell();
    Timings::mark(QStringLiteral("retention end"));
    if (total > 0)
        Diagnostics::print(QStringLiteral("Deleted ") + QString::number(total) + QStringLiteral(" items older than ")
                           + QString::number(days) + QStringLiteral(" days"));
    return total;
}

qint64 RetentionSweep::lastRowIfAnyOlderThan(const std::shared_ptr<StoreConnection> &connection, int days)
{
    const QDateTime cutoff = Dates::addCalendarDays(Clock::now(), -days);
    if (!cutoff.isValid())
        return 0;
    QMutexLocker lock(&connection->mutex);
    if (!connection->db)
        throw StoreError(QStringLiteral("The store is closed."));
    const QString table = u'"' + ClipboardItem::schema().table + u'"';
    SqlStatement &any = connection->statement(QStringLiteral("SELECT 1 FROM %1 WHERE \"timestamp\" < ?1 LIMIT 1").arg(table));
    any.bind(1, StoreValues::dateValue(cutoff));
    const bool found = any.step();
    any.reset();
    if (!found)
        return 0;
    SqlStatement &last = connection->statement(QStringLiteral("SELECT COALESCE(MAX(_pk), 0) FROM %1").arg(table));
    const qint64 row = last.step() ? last.columnInteger(0) : 0;
    last.reset();
    return row;
}
