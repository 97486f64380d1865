#include "StoredLanguage.h"

#include "ClipboardItem.h"
#include "ModelContainer.h"
#include "ModelRow.h"
#include "StoreConnection.h"

#include <QMutexLocker>
#include <QStringList>

namespace {

QString quotedIdent(const QString &name) { return u'"' + name + u'"'; }

std::string sql(const QString &text) { return text.toStdString(); }

} // namespace

StoredLanguage::Target StoredLanguage::targetOf(const ModelContainer &container, const ClipboardItem &item)
{
    return {container.connection(), item.id(), StoreValues::dateValue(item.timestamp()), item.size(), item.preview()};
}

bool StoredLanguage::store(const Target &target, const QString &language)
{
    return store(QList<Guess>{{target, language}}) > 0;
}

int StoredLanguage::store(const QList<Guess> &guesses)
{
    if (guesses.isEmpty())
        return 0;
    const std::shared_ptr<StoreConnection> connection = guesses.first().target.connection.lock();
    if (!connection)
        return 0;
    const QString update = QStringLiteral("UPDATE ") + quotedIdent(ClipboardItem::schema().table)
                           + QStringLiteral(" SET \"codeLanguage\" = ? WHERE %1 = ? AND \"timestamp\" = ? "
                                            "AND \"size\" = ? AND \"preview\" = ? AND \"codeLanguage\" IS NULL");
    int stored = 0;
    StoreConnection::writeAlongside(connection, [&](StoreConnection &c) {
        try {
            SQLite::Statement byId(*c.db, sql(update.arg(QStringLiteral("\"id\""))));
            SQLite::Statement byRow(*c.db, sql(update.arg(QStringLiteral("_pk"))));
            SQLite::Transaction transaction(*c.db, SQLite::TransactionBehavior::IMMEDIATE);
            for (const Guess &guess : guesses) {
                const Target &t = guess.target;
                if (t.connection.lock() != connection)
                    continue;
                SQLite::Statement &statement = t.row > 0 ? byRow : byId;
                statement.reset();
                statement.bind(1, guess.language.toStdString());
                if (t.row > 0)
                    statement.bind(2, static_cast<int64_t>(t.row));
                else
                    statement.bind(2, sql(StoreValues::uuidText(t.id)));
                statement.bind(3, static_cast<int64_t>(t.timestampMs));
                statement.bind(4, static_cast<int64_t>(t.size));
                statement.bind(5, t.preview.toStdString());
                stored += statement.exec();
            }
            transaction.commit();
        } catch (const SQLite::Exception &e) {
            stored = 0;
            throw StoreSql::error(e);
        }
    });
    return stored;
}

std::optional<QString> StoredLanguage::stored(const ModelContainer &container, const QUuid &id)
{
    StoreConnection &connection = *container.connection();
    QMutexLocker lock(&connection.mutex);
    if (!connection.db)
        return std::nullopt;
    try {
        SQLite::Statement query(*connection.db, sql(QStringLiteral("SELECT \"codeLanguage\" FROM ")
                                                 + quotedIdent(ClipboardItem::schema().table)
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
    const QString table = quotedIdent(entity.table);
    const QString side = quotedIdent(StoreSql::lazyTableName(entity));
    bool present = false;
    {
        SQLite::Statement info(db, "SELECT 1 FROM pragma_table_info(?) WHERE name = 'codeLanguage'");
        info.bind(1, entity.table.toStdString());
        present = info.executeStep();
    }
    if (!present)
        db.exec(sql(QStringLiteral("ALTER TABLE ") + table + QStringLiteral(" ADD COLUMN \"codeLanguage\" TEXT")));
    // Text clips by stored guess, for the statistics' counts.
    db.exec(sql(QStringLiteral("CREATE INDEX IF NOT EXISTS ") + quotedIdent(entity.table + QStringLiteral("_codeLanguage"))
             + QStringLiteral(" ON ") + table + QStringLiteral("(\"codeLanguage\", \"type\")")));
    const QString forget = QStringLiteral(" BEGIN UPDATE ") + table
                           + QStringLiteral(" SET \"codeLanguage\" = NULL WHERE _pk = new._pk AND \"codeLanguage\" IS "
                                            "NOT NULL; END");
    QStringList changed;
    for (const char *column : {"type", "preview", "size", "fileExtension", "sourceFileName"})
        changed.append(QStringLiteral("old.%1 IS NOT new.%1").arg(quotedIdent(QString::fromLatin1(column))));
    const QString triggers[] = {
        quotedIdent(entity.table + QStringLiteral("_forgetLanguage")) + QStringLiteral(" AFTER UPDATE ON ") + table
            + QStringLiteral(" WHEN ") + changed.join(QStringLiteral(" OR ")),
        quotedIdent(entity.table + QStringLiteral("_forgetLanguageOfContent")) + QStringLiteral(" AFTER UPDATE OF "
                                                                                            "\"content\" ON ")
            + side,
        quotedIdent(entity.table + QStringLiteral("_forgetLanguageOfNewContent")) + QStringLiteral(" AFTER INSERT ON ")
            + side,
    };
    for (const QString &trigger : triggers)
        db.exec(sql(QStringLiteral("CREATE TRIGGER IF NOT EXISTS ") + trigger + forget));
}
