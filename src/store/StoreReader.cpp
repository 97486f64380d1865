#include "StoreReader.h"

#include "ClipboardItem.h"
#include "ModelRow.h"
#include "PersistentModel.h"
#include "StoreConnection.h"

#include <QFile>

#include <sqlite3.h>

StoreReader::StoreReader(const QString &path) : m_connection(std::make_unique<StoreConnection>())
{
    try {
        m_connection->db = std::make_unique<SQLite::Database>(QFile::encodeName(path).toStdString(),
                                                              SQLite::OPEN_READONLY | SQLite::OPEN_NOMUTEX);
        m_connection->db->setBusyTimeout(3000);
        // No memory map: a reader is short-lived, and a map of its own would
        // fault in every page it reads again; SQLite's small page cache is
        // reused from row to row instead.
    } catch (const SQLite::Exception &e) {
        throw StoreSql::error(e);
    }
}

StoreReader::~StoreReader()
{
    m_connection->statements.clear();
    m_connection->db.reset();
}

void StoreReader::readLazyBatch(const EntitySchema &entity, int field, QList<std::pair<qint64, qsizetype>> rows,
                                const std::function<void(qsizetype, QByteArrayView)> &sink)
{
    try {
        m_connection->readLazyBatch(entity, field, std::move(rows), sink);
    } catch (const SQLite::Exception &e) {
        throw StoreSql::error(e);
    }
}

// What a record read here for another context needs of the record's own state.
struct ContextAccess {
    static void readStored(PersistentModel &m, qint64 row, qint64 version, quint64 lazyMask, const RowReader &reader)
    {
        m.m_rowId = row;
        m.m_version = version;
        m.m_state = PersistentModel::State::Persisted;
        m.m_loaded = ~lazyMask;
        m.readRow(reader);
    }
};

QList<std::shared_ptr<PersistentModel>> StoreReader::readAll(const EntitySchema &entity,
                                                             const QList<SortDescriptor> &sorts,
                                                             const std::atomic<bool> *cancelled)
{
    StoreConnection &c = *m_connection;
    const EntitySql &s = c.sqlFor(entity);
    // One pass over the whole table: mapped, as the container's own connection reads it.
    c.execQuietly("PRAGMA mmap_size = " QB_STORE_MMAP_SIZE);
    const QString sql = QStringLiteral("SELECT ") + s.selectList + QStringLiteral(" FROM ") + s.table
                        + StoreSql::orderBy(entity, sorts);
    return readRows(entity, c.statement(sql), cancelled);
}

QList<std::shared_ptr<PersistentModel>> StoreReader::readMatching(const EntitySchema &entity, const Predicate &predicate)
{
    StoreConnection &c = *m_connection;
    const EntitySql &s = c.sqlFor(entity);
    const QString sql = QStringLiteral("SELECT ") + s.selectList + QStringLiteral(" FROM ") + s.table
                        + QStringLiteral(" WHERE ") + predicate.sql();
    SqlStatement &st = c.statement(sql);
    int p = 1;
    for (const QVariant &v : predicate.bindings())
        StoreSql::bindValue(st.handle(), p++, v);
    return readRows(entity, st, nullptr);
}

QList<std::shared_ptr<PersistentModel>> StoreReader::readRows(const EntitySchema &entity, SqlStatement &st,
                                                              const std::atomic<bool> *cancelled)
{
    const EntitySql &s = m_connection->sqlFor(entity);
    QList<std::shared_ptr<PersistentModel>> out;
    sqlite3_stmt *raw = st.handle();
    RowReader::StringPool pool;
    const RowReader reader(raw, s.selectColumnOfField, &pool);
    while (st.step()) {
        if (cancelled && cancelled->load(std::memory_order_relaxed))
            break;
        std::shared_ptr<PersistentModel> m = entity.create();
        ContextAccess::readStored(*m, sqlite3_column_int64(raw, 0), sqlite3_column_int64(raw, 1), s.lazyMask, reader);
        out.append(std::move(m));
    }
    st.reset();
    return out;
}

namespace {

// Every type but these is text.
const QLatin1StringView nonTextTypes("('image', 'file', 'color', 'link')");

std::optional<QString> optionalText(const SQLite::Column &column)
{
    if (column.isNull())
        return std::nullopt;
    return QString::fromUtf8(static_cast<const char *>(column.getBlob()), column.getBytes());
}

QString text(const SQLite::Column &column)
{
    return QString::fromUtf8(static_cast<const char *>(column.getBlob()), column.getBytes());
}

} // namespace

qint64 StoreReader::countClips(const QDateTime &from, const QDateTime &to)
{
    QString sql = QStringLiteral("SELECT COUNT(*) FROM ") + m_connection->sqlFor(ClipboardItem::schema()).table;
    QStringList where;
    if (from.isValid())
        where << QStringLiteral("\"timestamp\" >= :from");
    if (to.isValid())
        where << QStringLiteral("\"timestamp\" < :to");
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    try {
        SQLite::Statement query(*m_connection->db, sql.toStdString());
        if (from.isValid())
            query.bind(":from", static_cast<int64_t>(from.toMSecsSinceEpoch()));
        if (to.isValid())
            query.bind(":to", static_cast<int64_t>(to.toMSecsSinceEpoch()));
        return query.executeStep() ? query.getColumn(0).getInt64() : 0;
    } catch (const SQLite::Exception &e) {
        throw StoreSql::error(e);
    }
}

QList<std::pair<QString, qint64>> StoreReader::countClipsByType()
{
    const QString sql = QStringLiteral("SELECT \"type\", COUNT(*) FROM ")
                        + m_connection->sqlFor(ClipboardItem::schema()).table + QStringLiteral(" GROUP BY \"type\"");
    QList<std::pair<QString, qint64>> out;
    try {
        SQLite::Statement query(*m_connection->db, sql.toStdString());
        while (query.executeStep())
            out.append({text(query.getColumn(0)), query.getColumn(1).getInt64()});
    } catch (const SQLite::Exception &e) {
        throw StoreSql::error(e);
    }
    return out;
}

QList<StoreReader::SourceAppCount> StoreReader::countClipsBySourceApp()
{
    const QString sql = QStringLiteral("SELECT \"sourceAppName\", MIN(\"sourceAppBundleID\"), COUNT(*) FROM ")
                        + m_connection->sqlFor(ClipboardItem::schema()).table
                        + QStringLiteral(" GROUP BY \"sourceAppName\"");
    QList<SourceAppCount> out;
    try {
        SQLite::Statement query(*m_connection->db, sql.toStdString());
        while (query.executeStep())
            out.append({optionalText(query.getColumn(0)), optionalText(query.getColumn(1)),
                        query.getColumn(2).getInt64()});
    } catch (const SQLite::Exception &e) {
        throw StoreSql::error(e);
    }
    return out;
}

StoreReader::GuessedText StoreReader::countGuessedText()
{
    const QString table = m_connection->sqlFor(ClipboardItem::schema()).table;
    const QString sql = QStringLiteral("SELECT COUNT(*), COALESCE(SUM(\"codeLanguage\" <> ''), 0) FROM ") + table
                        + QStringLiteral(" WHERE \"codeLanguage\" IS NOT NULL AND \"type\" NOT IN ") + nonTextTypes;
    try {
        SQLite::Statement query(*m_connection->db, sql.toStdString());
        if (!query.executeStep())
            return {};
        return {query.getColumn(0).getInt64(), query.getColumn(1).getInt64()};
    } catch (const SQLite::Exception &e) {
        throw StoreSql::error(e);
    }
}

namespace {

const QLatin1StringView smallTextFields("\"type\", \"size\", \"fileExtension\", \"sourceFileName\", \"preview\"");

// The small fields of a text clip from `query`, starting at column `from`.
StoreReader::TextClip textClip(SQLite::Statement &query, int from)
{
    StoreReader::TextClip clip;
    clip.type = text(query.getColumn(from));
    clip.size = query.getColumn(from + 1).getInt64();
    clip.fileExtension = optionalText(query.getColumn(from + 2));
    clip.sourceFileName = optionalText(query.getColumn(from + 3));
    clip.preview = text(query.getColumn(from + 4));
    return clip;
}

} // namespace

void StoreReader::forEachTextClip(const std::function<bool(const TextClipRow &)> &visit,
                                  const std::function<void(const TextClipRow &, const TextClip &)> &details)
{
    const QString table = m_connection->sqlFor(ClipboardItem::schema()).table;
    // The first pass reads only the indexes.
    const QString list = QStringLiteral("SELECT _pk, \"timestamp\" FROM ") + table
                         + QStringLiteral(" WHERE \"codeLanguage\" IS NULL AND \"type\" NOT IN ") + nonTextTypes;
    const QString row = QStringLiteral("SELECT ") + smallTextFields + QStringLiteral(" FROM ") + table
                        + QStringLiteral(" WHERE _pk = ?");
    try {
        SQLite::Statement query(*m_connection->db, list.toStdString());
        std::optional<SQLite::Statement> fields;
        TextClipRow r;
        while (query.executeStep()) {
            r.row = query.getColumn(0).getInt64();
            r.timestampMs = query.getColumn(1).getInt64();
            if (!visit(r))
                continue;
            if (!fields)
                fields.emplace(*m_connection->db, row.toStdString());
            fields->reset();
            fields->bind(1, static_cast<int64_t>(r.row));
            if (!fields->executeStep())
                continue;
            details(r, textClip(*fields, 0));
        }
    } catch (const SQLite::Exception &e) {
        throw StoreSql::error(e);
    }
}

QList<std::pair<StoreReader::TextClipRow, StoreReader::TextClip>> StoreReader::textClipsWithoutLanguage(qint64 afterRow, int limit)
{
    const QString sql = QStringLiteral("SELECT _pk, \"timestamp\", ") + smallTextFields + QStringLiteral(" FROM ")
                        + m_connection->sqlFor(ClipboardItem::schema()).table
                        + QStringLiteral(" WHERE _pk > ? AND \"codeLanguage\" IS NULL AND \"type\" NOT IN ")
                        + nonTextTypes + QStringLiteral(" ORDER BY _pk LIMIT ?");
    QList<std::pair<TextClipRow, TextClip>> out;
    try {
        SQLite::Statement query(*m_connection->db, sql.toStdString());
        query.bind(1, static_cast<int64_t>(afterRow));
        query.bind(2, limit);
        while (query.executeStep())
            out.append({{query.getColumn(0).getInt64(), query.getColumn(1).getInt64()}, textClip(query, 2)});
    } catch (const SQLite::Exception &e) {
        throw StoreSql::error(e);
    }
    return out;
}

namespace {

std::optional<QByteArrayView> optionalColumnView(sqlite3_stmt *st, int column)
{
    if (sqlite3_column_type(st, column) == SQLITE_NULL)
        return std::nullopt;
    return QByteArrayView(static_cast<const char *>(sqlite3_column_blob(st, column)), sqlite3_column_bytes(st, column));
}

QByteArrayView columnView(sqlite3_stmt *st, int column) { return optionalColumnView(st, column).value_or(QByteArrayView()); }

// The index's columns; the fields a language guess reads only while there is none.
QString indexRowSelect(const QString &table)
{
    return QStringLiteral("SELECT _pk, \"id\", \"timestamp\", \"type\", \"sourceAppName\", \"tags\", \"isPinned\", "
                          "\"copyCount\", \"size\", \"codeLanguage\", "
                          "CASE WHEN \"codeLanguage\" IS NULL THEN \"preview\" END, "
                          "CASE WHEN \"codeLanguage\" IS NULL THEN \"fileExtension\" END, "
                          "CASE WHEN \"codeLanguage\" IS NULL THEN \"sourceFileName\" END FROM ")
           + table;
}

void visitIndexRows(SqlStatement &query, const std::function<void(const StoreReader::IndexRow &)> &visit,
                    const std::atomic<bool> *cancelled)
{
    sqlite3_stmt *st = query.handle();
    StoreReader::IndexRow r;
    while (query.step()) {
        if (cancelled && cancelled->load(std::memory_order_relaxed))
            return;
        r.row = sqlite3_column_int64(st, 0);
        const QByteArrayView id = columnView(st, 1);
        r.id = QUuid::fromString(QLatin1StringView(id.data(), id.size()));
        r.timestampMs = sqlite3_column_int64(st, 2);
        r.type = columnView(st, 3);
        r.sourceAppName = optionalColumnView(st, 4);
        r.tagsJson = columnView(st, 5);
        r.isPinned = sqlite3_column_int64(st, 6) != 0;
        r.copyCount = sqlite3_column_int64(st, 7);
        r.size = sqlite3_column_int64(st, 8);
        r.codeLanguage = optionalColumnView(st, 9);
        r.preview = columnView(st, 10);
        r.fileExtension = optionalColumnView(st, 11);
        r.sourceFileName = optionalColumnView(st, 12);
        visit(r);
    }
}

} // namespace

namespace {

// The search's columns: the content only when it is no image and short enough
// (the length of a stored blob is known without reading it), and whether it
// is too long.
QString searchRowSelect(const EntitySql &s)
{
    return QStringLiteral("SELECT m._pk, m.\"type\", m.\"preview\", m.\"sourceAppName\", m.\"sourceFileName\", "
                          "m.\"fileExtension\", m.\"tags\", m.\"imageTextContent\", m.\"ocrDetectedColors\", "
                          "m.\"ocrDetectedURLs\", m.\"ocrCodeLanguage\", "
                          "CASE WHEN m.\"type\" <> 'image' AND length(b.\"content\") <= ?1 THEN b.\"content\" END, "
                          "m.\"type\" <> 'image' AND length(b.\"content\") > ?1 FROM ")
           + s.table + QStringLiteral(" m LEFT JOIN ") + s.lazyTable + QStringLiteral(" b ON b._pk = m._pk");
}

void visitSearchRows(SqlStatement &query, const std::function<void(const StoreReader::SearchRow &)> &visit,
                     const std::atomic<bool> *cancelled)
{
    sqlite3_stmt *st = query.handle();
    StoreReader::SearchRow r;
    while (query.step()) {
        if (cancelled && cancelled->load(std::memory_order_relaxed))
            return;
        r.row = sqlite3_column_int64(st, 0);
        r.type = columnView(st, 1);
        r.preview = columnView(st, 2);
        r.sourceAppName = optionalColumnView(st, 3);
        r.sourceFileName = optionalColumnView(st, 4);
        r.fileExtension = optionalColumnView(st, 5);
        r.tagsJson = columnView(st, 6);
        r.imageTextContent = optionalColumnView(st, 7);
        r.ocrDetectedColors = optionalColumnView(st, 8);
        r.ocrDetectedURLs = optionalColumnView(st, 9);
        r.ocrCodeLanguage = optionalColumnView(st, 10);
        if (sqlite3_column_int64(st, 12) != 0)
            r.content.reset();
        else
            r.content = columnView(st, 11);
        visit(r);
    }
}

} // namespace

void StoreReader::forEachSearchRow(qint64 contentLimit, const std::function<void(const SearchRow &)> &visit,
                                   const std::atomic<bool> *cancelled)
{
    SqlStatement query(m_connection->db->getHandle(), searchRowSelect(m_connection->sqlFor(ClipboardItem::schema())));
    query.bind(1, contentLimit);
    visitSearchRows(query, visit, cancelled);
}

namespace {
// Store rows as a JSON list, for "IN (SELECT value FROM json_each(?))".
QByteArray rowList(const QList<qint64> &rows)
{
    QByteArray list = "[";
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (i)
            list += ',';
        list += QByteArray::number(rows[i]);
    }
    list += ']';
    return list;
}

// Binds `list` (kept alive by the caller while the query runs). Throws StoreError.
void bindRowList(SqlStatement &query, int parameter, const QByteArray &list)
{
    const int rc = sqlite3_bind_text(query.handle(), parameter, list.constData(), int(list.size()), SQLITE_STATIC);
    if (rc != SQLITE_OK)
        throw StoreSql::error(sqlite3_db_handle(query.handle()), rc);
}
} // namespace

void StoreReader::searchRowsOf(const QList<qint64> &rows, qint64 contentLimit,
                               const std::function<void(const SearchRow &)> &visit)
{
    if (rows.isEmpty())
        return;
    const QByteArray list = rowList(rows);
    SqlStatement query(m_connection->db->getHandle(),
                       searchRowSelect(m_connection->sqlFor(ClipboardItem::schema()))
                           + QStringLiteral(" WHERE m._pk IN (SELECT value FROM json_each(?2))"));
    query.bind(1, contentLimit);
    bindRowList(query, 2, list);
    visitSearchRows(query, visit, nullptr);
}

void StoreReader::previewsOf(const QList<qint64> &rows,
                             const std::function<void(qint64 row, QByteArrayView preview)> &visit,
                             const std::atomic<bool> *cancelled)
{
    if (rows.isEmpty())
        return;
    const QByteArray list = rowList(rows);
    SqlStatement query(m_connection->db->getHandle(),
                       QStringLiteral("SELECT _pk, \"preview\" FROM ") + m_connection->sqlFor(ClipboardItem::schema()).table
                           + QStringLiteral(" WHERE _pk IN (SELECT value FROM json_each(?1))"));
    bindRowList(query, 1, list);
    sqlite3_stmt *st = query.handle();
    while (query.step()) {
        if (cancelled && cancelled->load(std::memory_order_relaxed))
            return;
        visit(sqlite3_column_int64(st, 0), columnView(st, 1));
    }
}

void StoreReader::forEachIndexRow(const std::function<void(const IndexRow &)> &visit,
                                  const std::atomic<bool> *cancelled)
{
    SqlStatement query(m_connection->db->getHandle(),
                       indexRowSelect(m_connection->sqlFor(ClipboardItem::schema()).table));
    visitIndexRows(query, visit, cancelled);
}

void StoreReader::indexRowsOf(const QList<QUuid> &ids, const std::function<void(const IndexRow &)> &visit)
{
    // Bound parameters per query, well under SQLite's limit.
    constexpr qsizetype batch = 500;
    const QString select = indexRowSelect(m_connection->sqlFor(ClipboardItem::schema()).table)
                           + QStringLiteral(" WHERE \"id\" IN (");
    for (qsizetype from = 0; from < ids.size(); from += batch) {
        const qsizetype n = qMin(batch, ids.size() - from);
        QString sql = select;
        for (qsizetype i = 0; i < n; ++i)
            sql += i ? QStringLiteral(",?") : QStringLiteral("?");
        sql += QLatin1Char(')');
        SqlStatement query(m_connection->db->getHandle(), sql);
        for (qsizetype i = 0; i < n; ++i) {
            const QByteArray id = StoreValues::uuidText(ids[from + i]).toLatin1();
            sqlite3_bind_text(query.handle(), int(i + 1), id.constData(), int(id.size()), SQLITE_TRANSIENT);
        }
        visitIndexRows(query, visit, nullptr);
    }
}
