#include "StoredLanguage.h"

#include "ClipboardItem.h"
#include "ModelContainer.h"
#include "ModelRow.h"
#include "StoreConnection.h"

#include <QMutexLocker>
#include <QStringList>

namespace {

QString quoted(const QString &name) { return u'"' + name + u'"'; }

std::string sql(const QString &text) { return text.toStdString(); }

} // namespace

StoredLanguage::Target StoredLanguage::targetOf(const ModelContainer &container, const ClipboardItem &item)
{
    return {container.connection(), item.id(), StoreValues::dateValue(item.timestamp()), item.size(), item.preview()};
}

bool StoredLanguage::store(const Target &target, const QString &language)
{
    const std::shared_ptr<StoreConnection> connection = target.connection.lock();
    if (!connection)
        return false;
    QMutexLocker lock(&connection->mutex);
    if (!connection->db)
        return false;
    const QString table = quoted(ClipboardItem::schema().table);
    try {
        SQLite::Statement update(*connection->db,
                                 sql(QStringLiteral("UPDATE ") + table
                                  + QStringLiteral(" SET \"codeLanguage\" = ? WHERE \"id\" = ? AND \"timestamp\" = ? "
                                                   "AND \"size\" = ? AND \"preview\" = ? AND \"codeLanguage\" IS NULL")));
        update.bind(1, language.toStdString());
        update.bind(2, sql(StoreValues::uuidText(target.id)));
        update.bind(3, static_cast<int64_t>(target.timestampMs));
        update.bind(4, static_cast<int64_t>(target.size));
        update.bind(5, target.preview.toStdString());
        return update.exec() > 0;
    } catch (const SQLite::Exception &e) {
        throw StoreSql::error(e);
    }
}

std::optional<QString> StoredLanguage::stored(const ModelContainer &container, const QUuid &id)
{
    StoreConnection &connection = *container.connection();
    QMutexLocker lock(&connection.mutex);
    if (!connection.db)
        return std::nullopt;
    try {
        SQLite::Statement query(*connection.db, sql(QStringLiteral("SELECT \"codeLanguage\" FROM ")
                                                 + quoted(ClipboardItem::schema().table)
                                                 + QStringLiteral(" WHERE \"id\" = ?")));
        query.bind(1, sql(StoreValues::uuidText(id)));
        if (!query.executeStep() || query.getColumn(0).isNull())
            return std::nullopt;
        return QString::fromStdString(query.getColumn(0).getString());
    } catch (const SQLite::Exception &e) {
        throw StoreSql::error(e);
    }
}

void StoredLanguage::prepare(SQLite::Database &db)
{
    const EntitySchema &entity = ClipboardItem::schema();
    const QString table = quoted(entity.table);
    const QString side = quoted(StoreSql::lazyTableName(entity));
    bool present = false;
    {
        SQLite::Statement info(db, "SELECT 1 FROM pragma_table_info(?) WHERE name = 'codeLanguage'");
        info.bind(1, entity.table.toStdString());
        present = info.executeStep();
    }
    if (!present)
        db.exec(sql(QStringLiteral("ALTER TABLE ") + table + QStringLiteral(" ADD COLUMN \"codeLanguage\" TEXT")));
    // Text clips by stored guess, for the statistics' counts.
    db.exec(sql(QStringLiteral("CREATE INDEX IF NOT EXISTS ") + quoted(entity.table + QStringLiteral("_codeLanguage"))
             + QStringLiteral(" ON ") + table + QStringLiteral("(\"codeLanguage\", \"type\")")));
    const QString forget = QStringLiteral(" BEGIN UPDATE ") + table
                           + QStringLiteral(" SET \"codeLanguage\" = NULL WHERE _pk = new._pk AND \"codeLanguage\" IS "
                                            "NOT NULL; END");
    QStringList changed;
    for (const char *column : {"type", "preview", "size", "fileExtension", "sourceFileName"})
        changed.append(QStringLiteral("old.%1 IS NOT new.%1").arg(quoted(QString::fromLatin1(column))));
    const QString triggers[] = {
        quoted(entity.table + QStringLiteral("_forgetLanguage")) + QStringLiteral(" AFTER UPDATE ON ") + table
            + QStringLiteral(" WHEN ") + changed.join(QStringLiteral(" OR ")),
        quoted(entity.table + QStringLiteral("_forgetLanguageOfContent")) + QStringLiteral(" AFTER UPDATE OF "
                                                                                            "\"content\" ON ")
            + side,
        quoted(entity.table + QStringLiteral("_forgetLanguageOfNewContent")) + QStringLiteral(" AFTER INSERT ON ")
            + side,
    };
    for (const QString &trigger : triggers)
        db.exec(sql(QStringLiteral("CREATE TRIGGER IF NOT EXISTS ") + trigger + forget));
}
