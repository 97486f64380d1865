#include "RetentionSweep.h"

#include "ClipboardItem.h"
#include "ModelContainer.h"
#include "ModelRow.h"
#include "StoreConnection.h"
#include "StoreError.h"
#include "platform/base/Dates.h"
#include "platform/base/Diagnostics.h"

#include <QMutexLocker>

#include <sqlite3.h>

qint64 RetentionSweep::deleteItemsOlderThan(const std::shared_ptr<StoreConnection> &connection, int days,
                                            const std::atomic<bool> &cancelled,
                                            const std::function<void(const ModelChanges &, bool)> &batchDeleted,
                                            int batchSize, qint64 lastRow)
{
    const QDateTime cutoff = Dates::addCalendarDays(Clock::now(), -days);
    if (!cutoff.isValid() || !connection)
        return 0;
    const EntitySchema &entity = ClipboardItem::schema();
    const QString table = u'"' + entity.table + u'"';
    // The oldest first, by the timestamp index; the masked ones are told of
    // so that the log keeps no copy of them.
    const QString sql = QStringLiteral("DELETE FROM %1 WHERE _pk IN (SELECT _pk FROM %1 WHERE \"timestamp\" < ?1 "
                                       "AND \"isPinned\" = 0 AND _pk <= ?3 ORDER BY \"timestamp\" LIMIT ?2) "
                                       "RETURNING \"id\", COALESCE(\"maskMode\", '') <> ''")
                            .arg(table);
    qint64 deleted = 0;
    while (!cancelled) {
        ModelChanges changes;
        bool masked = false;
        {
            QMutexLocker lock(&connection->mutex);
            if (!connection->db)
                break;  // closed (a repair puts another store in place): the next launch goes on
            StoreConnection &c = *connection;
            c.exec("BEGIN IMMEDIATE");
            try {
                SqlStatement &st = c.statement(sql);
                st.bind(1, StoreValues::dateValue(cutoff));
                st.bind(2, batchSize);
                st.bind(3, lastRow);
                while (st.step()) {
                    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(st.handle(), 0));
                    changes.changes.append({entity.name, QUuid::fromString(QLatin1String(text)), ModelChange::Deleted});
                    masked = masked || st.columnInteger(1) != 0;
                }
                st.reset();
                c.exec("COMMIT");
            } catch (const StoreError &e) {
                c.execQuietly("ROLLBACK");
                if (e.kind() == StoreError::Kind::Damaged && c.container)
                    c.container->reportDamage();
                throw;
            }
        }
        if (changes.isEmpty())
            break;
        deleted += changes.changes.size();
        batchDeleted(changes, masked);
        if (changes.changes.size() < batchSize)
            break;
    }
    if (deleted > 0)
        Diagnostics::print(QStringLiteral("Deleted ") + QString::number(deleted) + QStringLiteral(" items older than ")
                           + QString::number(days) + QStringLiteral(" days"));
    return deleted;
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
