#include "ModelContainer.h"

#include "ClipboardItem.h"
#include "ModelRow.h"
#include "StoreConnection.h"
#include "StoredLanguage.h"
#include "platform/base/Diagnostics.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QScopeGuard>
#include <QSet>
#include <QThread>
#include <QUuid>

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

QString StoreSql::quoted(const char *name)
{
    return u'"' + QString::fromLatin1(name).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

namespace {

// SQLite counts the memory it holds under one lock of the whole process,
// taken at every allocation of every connection: a thread preempted while it
// held it (the retention clean-up, the index's readers) held the main
// thread's queries for tens of milliseconds. Nothing reads the count. Set
// before any connection is opened (it cannot be once SQLite is in use).
[[maybe_unused]] const bool kMemoryNotCounted = [] { return sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0) == SQLITE_OK; }();

constexpr int kBusyTimeoutMs = StoreConnection::busyTimeoutMs;
// Tries at emptying the log come after this, then twice as late each time.
constexpr int kFirstLogRetryMs = 500;
constexpr int kLastLogRetryMs = 8000;

QJsonValue jsonScalar(const QVariant &v)
{
    switch (v.metaType().id()) {
    case QMetaType::QString:
        return v.toString();
    case QMetaType::QUuid:
        return StoreValues::uuidText(v.toUuid());
    case QMetaType::QDateTime:
        return double(StoreValues::dateValue(v.toDateTime()));
    case QMetaType::Bool:
        return v.toBool() ? 1 : 0;
    case QMetaType::Double:
    case QMetaType::Float:
        return v.toDouble();
    default:
        return double(v.toLongLong());
    }
}

StoreError::Kind kindOf(int code)
{
    switch (code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return StoreError::Kind::Busy;
    case SQLITE_NOTADB:
        return StoreError::Kind::Unreadable;
    case SQLITE_CORRUPT:
        return StoreError::Kind::Damaged;
    case SQLITE_CONSTRAINT:
        return StoreError::Kind::Constraint;
    case SQLITE_FULL:
        return StoreError::Kind::Full;
    default:
        return StoreError::Kind::Failed;
    }
}

} // namespace

void StoreSql::bindValue(sqlite3_stmt *st, int p, const QVariant &v)
{
    int rc = SQLITE_OK;
    switch (v.metaType().id()) {
    case QMetaType::UnknownType:
        rc = sqlite3_bind_null(st, p);
        break;
    case QMetaType::QString: {
        const QByteArray u = v.toString().toUtf8();
        rc = sqlite3_bind_text(st, p, u.constData(), int(u.size()), SQLITE_TRANSIENT);
        break;
    }
    case QMetaType::QUuid: {
        const QByteArray u = StoreValues::uuidText(v.toUuid()).toUtf8();
        rc = sqlite3_bind_text(st, p, u.constData(), int(u.size()), SQLITE_TRANSIENT);
        break;
    }
    case QMetaType::QDateTime:
        rc = sqlite3_bind_int64(st, p, StoreValues::dateValue(v.toDateTime()));
        break;
    case QMetaType::Bool:
        rc = sqlite3_bind_int(st, p, v.toBool() ? 1 : 0);
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        rc = sqlite3_bind_double(st, p, v.toDouble());
        break;
    case QMetaType::QVariantList: {
        QJsonArray array;
        for (const QVariant &e : v.toList())
            array.append(jsonScalar(e));
        const QByteArray json = QJsonDocument(array).toJson(QJsonDocument::Compact);
        rc = sqlite3_bind_text(st, p, json.constData(), int(json.size()), SQLITE_TRANSIENT);
        break;
    }
    default:
        rc = sqlite3_bind_int64(st, p, v.toLongLong());
        break;
    }
    if (rc != SQLITE_OK)
        throw StoreError(QString::fromUtf8(sqlite3_errstr(rc)), kindOf(rc), rc);
}

StoreError StoreSql::error(const SQLite::Exception &e, const QString &context)
{
    const int code = e.getErrorCode();
    const QString text = QString::fromUtf8(e.what());
    return StoreError(context.isEmpty() ? text : context + QStringLiteral(": ") + text, kindOf(code), code);
}

QString StoreSql::lazyTableName(const EntitySchema &entity) { return entity.table + QStringLiteral("_BLOBS"); }

const EntitySql &StoreConnection::sqlFor(const EntitySchema &entity)
{
    auto it = entities.find(&entity);
    if (it != entities.end())
        return it.value();
    EntitySql s;
    s.table = StoreSql::quoted(entity.table.toLatin1().constData());
    QStringList select{QStringLiteral("_pk"), QStringLiteral("_version")};
    QStringList names;
    QStringList params;
    QStringList lazyNames{QStringLiteral("_pk")};
    QStringList lazyParams{u'?' + QString::number(entity.fieldCount() + 1)};
    for (int f = 0; f < entity.fieldCount(); ++f) {
        const ColumnDef &c = entity.columns[f];
        s.insertParamOfField[f] = f + 1;
        if (c.lazy) {
            s.lazyFields.append(f);
            s.lazyMask |= quint64(1) << f;
            s.selectColumnOfField[f] = -1;
            lazyNames.append(StoreSql::quoted(c.name));
            lazyParams.append(u'?' + QString::number(f + 1));
        } else {
            s.nonLazyFields.append(f);
            s.selectColumnOfField[f] = int(select.size());
            select.append(StoreSql::quoted(c.name));
            names.append(StoreSql::quoted(c.name));
            params.append(u'?' + QString::number(f + 1));
        }
    }
    s.selectList = select.join(QStringLiteral(", "));
    s.insert = QStringLiteral("INSERT INTO ") + s.table + QStringLiteral(" (_version, ") + names.join(u", ")
        + QStringLiteral(") VALUES (1, ") + params.join(u", ") + u')';
    if (!s.lazyFields.isEmpty()) {
        s.lazyTable = StoreSql::quoted(StoreSql::lazyTableName(entity).toLatin1().constData());
        s.insertLazy = QStringLiteral("INSERT INTO ") + s.lazyTable + QStringLiteral(" (") + lazyNames.join(u", ")
            + QStringLiteral(") VALUES (") + lazyParams.join(u", ") + u')';
    }
    s.remove = QStringLiteral("DELETE FROM ") + s.table + QStringLiteral(" WHERE _pk = ?");
    return entities.insert(&entity, s).value();
}

StoreError StoreSql::error(sqlite3 *db, int code)
{
    const QString text = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(code));
    return StoreError(text, kindOf(code), code);
}

SqlStatement::SqlStatement(sqlite3 *db, const QString &sql) : m_db(db)
{
    const QByteArray utf8 = sql.toUtf8();
    const int rc = sqlite3_prepare_v3(db, utf8.constData(), int(utf8.size()), SQLITE_PREPARE_PERSISTENT, &m_stmt,
                                      nullptr);
    if (rc != SQLITE_OK) {
        StoreError e = StoreSql::error(db, rc);
        sqlite3_finalize(m_stmt);
        throw e;
    }
}

SqlStatement::~SqlStatement() { sqlite3_finalize(m_stmt); }

bool SqlStatement::step()
{
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    StoreError e = StoreSql::error(m_db, rc);
    sqlite3_reset(m_stmt);
    throw e;
}

void SqlStatement::run()
{
    while (step()) {
    }
}

void SqlStatement::reset()
{
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
}

void SqlStatement::bind(int parameter, qint64 value)
{
    const int rc = sqlite3_bind_int64(m_stmt, parameter, value);
    if (rc != SQLITE_OK)
        throw StoreSql::error(m_db, rc);
}

qint64 SqlStatement::columnInteger(int column) const { return sqlite3_column_int64(m_stmt, column); }

SqlStatement &StoreConnection::statement(const QString &sql)
{
    auto it = statements.find(sql);
    if (it == statements.end()) {
        if (statements.size() > 256)
            statements.clear();
        it = statements.insert(sql, std::make_shared<SqlStatement>(db->getHandle(), sql));
    } else {
        it.value()->reset();
    }
    return *it.value();
}

void StoreConnection::exec(const char *sql)
{
    char *message = nullptr;
    const int rc = sqlite3_exec(db->getHandle(), sql, nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        const QString text = message ? QString::fromUtf8(message) : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_free(message);
        throw StoreError(text, kindOf(rc), rc);
    }
}

void StoreConnection::execQuietly(const char *sql) { sqlite3_exec(db->getHandle(), sql, nullptr, nullptr, nullptr); }

qint64 StoreConnection::monotonicMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

namespace {

// SQLite's own wait sleeps ever longer (up to 100 ms a try), and may find
// the lock taken again by then: this one looks every millisecond.
int waitForLock(void *data, int tries)
{
    auto *c = static_cast<StoreConnection *>(data);
    const qint64 now = StoreConnection::monotonicMs();
    if (tries == 0)
        c->busySince = now;
    c->lastBlockedAt.store(now, std::memory_order_relaxed);
    if (now - c->busySince >= c->busyWaitMs)
        return 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return 1;
}

// What every connection to a store file sets for itself.
void setUp(SQLite::Database &db)
{
    // SQLite falls back to reading a file it may not write; every later
    // save would then fail.
    if (sqlite3_db_readonly(db.getHandle(), "main") == 1)
        throw StoreError(QStringLiteral("The store file may not be written."), StoreError::Kind::Failed,
                         SQLITE_READONLY);
    const std::string mode = db.execAndGet("PRAGMA journal_mode = WAL").getString();
    if (mode != "wal")
        throw StoreError(QStringLiteral("The store cannot use write-ahead logging (journal mode %1).")
                             .arg(QString::fromStdString(mode)),
                         StoreError::Kind::Failed);
    db.exec("PRAGMA synchronous = NORMAL");
    // What is deleted is overwritten, not merely unlinked.
    db.exec("PRAGMA secure_delete = ON");
}

} // namespace

void StoreConnection::setBusyWait(int ms)
{
    busyWaitMs = ms;
    sqlite3_busy_handler(db->getHandle(), ms > 0 ? waitForLock : nullptr, this);
}

std::shared_ptr<StoreConnection> StoreConnection::openAlongside(const StoreConnection &main)
{
    auto connection = std::make_shared<StoreConnection>();
    connection->path = main.path;
    try {
        connection->db = std::make_unique<SQLite::Database>(QFile::encodeName(main.path).toStdString(),
                                                            SQLite::OPEN_READWRITE | SQLite::OPEN_NOMUTEX);
        connection->db->setBusyTimeout(kBusyTimeoutMs);
        setUp(*connection->db);
    } catch (const SQLite::Exception &e) {
        throw StoreSql::error(e);
    }
    return connection;
}

bool StoreConnection::saveWaits() const
{
    // A save that found the store locked this recently may still be on its way.
    constexpr qint64 giveWayMs = 20;
    return monotonicMs() - lastBlockedAt.load(std::memory_order_relaxed) < giveWayMs;
}

bool StoreConnection::writeAlongside(const std::shared_ptr<StoreConnection> &main,
                                     const std::function<void(StoreConnection &)> &write)
{
    QMutexLocker lock(&main->alongside);
    // `db` changes only under this lock as well.
    if (!main->db)
        return false;
    const std::shared_ptr<StoreConnection> own = openAlongside(*main);
    own->setBusyWait(busyTimeoutMs);
    while (main->saveWaits())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    write(*own);
    return true;
}

bool StoreConnection::readLazy(const EntitySchema &entity, qint64 rowId, int field,
                               const std::function<void(const RowReader &)> &read)
{
    QMutexLocker lock(&mutex);
    const EntitySql &s = sqlFor(entity);
    SqlStatement &st = statement(QStringLiteral("SELECT ") + StoreSql::quoted(entity.columns[field].name)
                                 + QStringLiteral(" FROM ") + s.lazyTable + QStringLiteral(" WHERE _pk = ?"));
    st.bind(1, rowId);
    bool found = false;
    if (st.step()) {
        int columns[64];
        std::fill(std::begin(columns), std::end(columns), -1);
        columns[field] = 0;
        read(RowReader(st.handle(), columns));
        found = true;
    }
    st.reset();
    return found;
}

void StoreConnection::readLazyBatch(const EntitySchema &entity, int field, QList<std::pair<qint64, qsizetype>> rows,
                                    const std::function<void(qsizetype, QByteArrayView)> &sink)
{
    // Rows in order, so that each batch reads neighbouring pages.
    std::sort(rows.begin(), rows.end());
    QMutexLocker lock(&mutex);
    const EntitySql &s = sqlFor(entity);
    SqlStatement &st = statement(QStringLiteral("SELECT _pk, ") + StoreSql::quoted(entity.columns[field].name)
                                 + QStringLiteral(" FROM ") + s.lazyTable
                                 + QStringLiteral(" WHERE _pk IN (SELECT value FROM json_each(?))"));
    constexpr qsizetype batchSize = 2048;
    QByteArray ids;
    for (qsizetype from = 0; from < rows.size(); from += batchSize) {
        const qsizetype to = std::min(rows.size(), from + batchSize);
        ids.clear();
        ids += '[';
        for (qsizetype i = from; i < to; ++i) {
            if (i > from)
                ids += ',';
            ids += QByteArray::number(rows[i].first);
        }
        ids += ']';
        st.reset();
        const int rc = sqlite3_bind_text(st.handle(), 1, ids.constData(), int(ids.size()), SQLITE_STATIC);
        if (rc != SQLITE_OK)
            throw StoreSql::error(db->getHandle(), rc);
        const auto first = rows.cbegin() + from;
        const auto last = rows.cbegin() + to;
        while (st.step()) {
            const qint64 row = st.columnInteger(0);
            const auto at = std::lower_bound(first, last, std::pair<qint64, qsizetype>(row, 0));
            if (at == last || at->first != row)
                continue;
            const auto *bytes = static_cast<const char *>(sqlite3_column_blob(st.handle(), 1));
            const QByteArrayView view(bytes, sqlite3_column_bytes(st.handle(), 1));
            // The same row may stand for several records (one per context).
            for (auto it = at; it != last && it->first == row; ++it)
                sink(it->second, view);
        }
    }
    st.reset();
}

namespace {

QString sqlType(ColumnType type)
{
    switch (type) {
    case ColumnType::Integer:
    case ColumnType::Boolean:
    case ColumnType::Date:
        return QStringLiteral("INTEGER");
    case ColumnType::Real:
        return QStringLiteral("REAL");
    case ColumnType::Bytes:
        return QStringLiteral("BLOB");
    default:
        return QStringLiteral("TEXT");
    }
}

QString columnDefinition(const ColumnDef &c)
{
    QString d = StoreSql::quoted(c.name) + u' ' + sqlType(c.type);
    if (c.defaultSql)
        d += QStringLiteral(" DEFAULT ") + QLatin1StringView(c.defaultSql);
    return d;
}

QString quotedName(const QString &name) { return StoreSql::quoted(name.toLatin1().constData()); }

void createTables(SQLite::Database &db, const EntitySchema &entity)
{
    // AUTOINCREMENT: a row number is never given out twice, so a record
    // another context still holds can never stand for a newer row.
    QStringList defs{QStringLiteral("_pk INTEGER PRIMARY KEY AUTOINCREMENT"),
                     QStringLiteral("_version INTEGER NOT NULL DEFAULT 1")};
    QStringList lazy{QStringLiteral("_pk INTEGER PRIMARY KEY")};
    for (const ColumnDef &c : entity.columns)
        (c.lazy ? lazy : defs).append(columnDefinition(c));
    db.exec(QString(QStringLiteral("CREATE TABLE ") + quotedName(entity.table) + QStringLiteral(" (")
                    + defs.join(QStringLiteral(", ")) + u')')
                .toStdString());
    if (lazy.size() > 1)
        db.exec(QString(QStringLiteral("CREATE TABLE ") + quotedName(StoreSql::lazyTableName(entity))
                        + QStringLiteral(" (") + lazy.join(QStringLiteral(", ")) + u')')
                    .toStdString());
}

// Rows of the side table go with their row of the main table.
void createDeleteTrigger(SQLite::Database &db, const EntitySchema &entity)
{
    const QString side = StoreSql::lazyTableName(entity);
    db.exec(QString(QStringLiteral("CREATE TRIGGER IF NOT EXISTS ") + quotedName(side + QStringLiteral("_delete"))
                    + QStringLiteral(" AFTER DELETE ON ") + quotedName(entity.table) + QStringLiteral(" BEGIN DELETE FROM ")
                    + quotedName(side) + QStringLiteral(" WHERE _pk = old._pk; END"))
                .toStdString());
}

QSet<QString> columnsOf(SQLite::Database &db, const QString &table)
{
    QSet<QString> present;
    SQLite::Statement info(db, "SELECT name FROM pragma_table_info(?)");
    info.bind(1, table.toStdString());
    while (info.executeStep())
        present.insert(QString::fromStdString(info.getColumn(0).getString()));
    return present;
}

void createIndexes(SQLite::Database &db, const EntitySchema &entity)
{
    const QString table = StoreSql::quoted(entity.table.toLatin1().constData());
    const QString idIndex = entity.table + QStringLiteral("_id");
    db.exec(QString(QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS ") + StoreSql::quoted(idIndex.toLatin1().constData())
                    + QStringLiteral(" ON ") + table + u'(' + StoreSql::quoted(entity.columns[0].name) + u')')
                .toStdString());
    for (const QList<int> &fields : entity.indexes) {
        QStringList cols;
        QString name = entity.table;
        for (int f : fields) {
            cols.append(StoreSql::quoted(entity.columns[f].name));
            name += u'_' + QLatin1StringView(entity.columns[f].name);
        }
        db.exec(QString(QStringLiteral("CREATE INDEX IF NOT EXISTS ") + StoreSql::quoted(name.toLatin1().constData())
                        + QStringLiteral(" ON ") + table + u'(' + cols.join(u", ") + u')')
                    .toStdString());
    }
}

// A damaged page anywhere makes every later write fail ("database disk image
// is malformed"): the store is looked over once at open. quick_check reads
// every page but leaves out the costly comparison of indexes with tables.
std::atomic<int> pageChecks{0};

void checkIntegrity(SQLite::Database &db)
{
    ++pageChecks;
    SQLite::Statement check(db, "PRAGMA quick_check(1)");
    if (check.executeStep()) {
        const std::string verdict = check.getColumn(0).getString();
        if (verdict != "ok")
            throw StoreError(QStringLiteral("The store is damaged: ") + QString::fromStdString(verdict),
                             StoreError::Kind::Damaged, SQLITE_CORRUPT);
    }
}

// Creates missing tables, adds missing columns and indexes, and stamps the
// schema version. Throws Unreadable when the file is not one of our stores,
// Failed when it is a newer version's.
void prepareSchema(SQLite::Database &db, const StoreSchema &schema)
{
    const int stored = db.execAndGet("PRAGMA user_version").getInt();
    QSet<QString> tables;
    {
        SQLite::Statement q(db, "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'");
        while (q.executeStep())
            tables.insert(QString::fromStdString(q.getColumn(0).getString()));
    }
    if (stored == 0 && !tables.isEmpty())
        throw StoreError(QStringLiteral("The file is not a Quillbox store (it holds other tables and no schema version)."),
                         StoreError::Kind::Unreadable);
    // A newer version's store is sound: it stays as it is for that version.
    if (stored > schema.userVersion())
        throw StoreError(QStringLiteral("The store was written by a newer version of Quillbox (schema %1, this version "
                                        "reads up to %2).")
                             .arg(stored)
                             .arg(schema.userVersion()),
                         StoreError::Kind::Failed);

    SQLite::Transaction transaction(db, SQLite::TransactionBehavior::IMMEDIATE);
    for (const EntitySchema *entity : schema.entities) {
        const QString side = StoreSql::lazyTableName(*entity);
        bool hasLazy = false;
        for (const ColumnDef &c : entity->columns)
            hasLazy = hasLazy || c.lazy;
        if (!tables.contains(entity->table)) {
            createTables(db, *entity);
        } else {
            const QSet<QString> present = columnsOf(db, entity->table);
            if (!present.contains(QStringLiteral("_pk")) || !present.contains(QStringLiteral("_version")))
                throw StoreError(QStringLiteral("The table %1 of the store has an unknown layout.").arg(entity->table),
                                 StoreError::Kind::Unreadable);
            if (hasLazy && !tables.contains(side))
                db.exec(QString(QStringLiteral("CREATE TABLE ") + quotedName(side)
                                + QStringLiteral(" (_pk INTEGER PRIMARY KEY)"))
                            .toStdString());
            const QSet<QString> presentLazy = hasLazy ? columnsOf(db, side) : QSet<QString>();
            for (const ColumnDef &c : entity->columns)
                if (!(c.lazy ? presentLazy : present).contains(QLatin1StringView(c.name)))
                    db.exec(QString(QStringLiteral("ALTER TABLE ") + quotedName(c.lazy ? side : entity->table)
                                    + QStringLiteral(" ADD COLUMN ") + columnDefinition(c))
                                .toStdString());
        }
        if (hasLazy)
            createDeleteTrigger(db, *entity);
        createIndexes(db, *entity);
        if (entity == &ClipboardItem::schema())
            StoredLanguage::prepare(db);
    }
    if (stored != schema.userVersion())
        db.exec("PRAGMA user_version = " + std::to_string(schema.userVersion()));
    transaction.commit();
}

} // namespace

ModelContainer::ModelContainer(QString path, StoreSchema schema, std::shared_ptr<StoreConnection> connection)
    : m_path(std::move(path)), m_schema(std::move(schema)), m_connection(std::move(connection)),
      m_logRetry(new QTimer(this))
{
    m_connection->container = this;
    m_logRetry->setSingleShot(true);
    m_logRetryMs = kFirstLogRetryMs;
    connect(m_logRetry, &QTimer::timeout, this, &ModelContainer::retryEmptyLog);
    // Any save may be the first after space came back.
    connect(this, &ModelContainer::didSave, this, &ModelContainer::retryEmptyLog);
}

ModelContainer::~ModelContainer()
{
    QMutexLocker lock(&m_connection->mutex);
    QMutexLocker alongside(&m_connection->alongside);
    m_connection->container = nullptr;
    m_connection->statements.clear();
    m_connection->db.reset();
}

std::unique_ptr<ModelContainer> ModelContainer::open(const QString &path, const StoreSchema &schema, bool checkPages)
{
    const QByteArray native = QFile::encodeName(path);
    // A file that is no SQLite database is refused before SQLite opens it:
    // a failed open may remove the companions, which belong in the backup.
    {
        QFile file(path);
        if (file.exists() && file.size() > 0 && file.open(QIODevice::ReadOnly)
            && file.read(16) != QByteArrayView("SQLite format 3\0", 16))
            throw StoreError(QStringLiteral("file is not a database"), StoreError::Kind::Unreadable, SQLITE_NOTADB);
    }
    // A new store file is private to the user from its first byte.
    if (!QFileInfo::exists(path)) {
        const int fd = ::open(native.constData(), O_CREAT | O_WRONLY | O_CLOEXEC, 0600);
        if (fd >= 0)
            ::close(fd);
    }
    auto connection = std::make_shared<StoreConnection>();
    connection->path = path;
    try {
        // The connection is guarded by its own mutex, so SQLite's is not needed.
        connection->db = std::make_unique<SQLite::Database>(
            native.toStdString(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE | SQLite::OPEN_NOMUTEX);
        connection->setBusyWait(kBusyTimeoutMs);
        setUp(*connection->db);
        // Reading the history through a memory map spares a copy of every page.
        connection->db->exec("PRAGMA mmap_size = " QB_STORE_MMAP_SIZE);
        if (checkPages)
            checkIntegrity(*connection->db);
        prepareSchema(*connection->db, schema);
    } catch (const SQLite::Exception &e) {
        throw StoreSql::error(e);
    }
    // SQLite gives the log and index files the mode of the store file; make
    // sure of it for files left by an earlier run.
    for (const QString &companion : QStringList{path, path + QStringLiteral("-wal"), path + QStringLiteral("-shm")})
        if (QFileInfo::exists(companion))
            QFile::setPermissions(companion, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return std::unique_ptr<ModelContainer>(new ModelContainer(path, schema, std::move(connection)));
}

void ModelContainer::checkPages(const QString &path, const std::atomic<bool> *cancelled)
{
    try {
        SQLite::Database db(QFile::encodeName(path).toStdString(), SQLite::OPEN_READONLY | SQLite::OPEN_NOMUTEX);
        db.setBusyTimeout(kBusyTimeoutMs);
        // Reading a large store through takes a while: a quit stops it.
        if (cancelled)
            sqlite3_progress_handler(
                db.getHandle(), 10000,
                [](void *stop) { return int(static_cast<const std::atomic<bool> *>(stop)->load()); },
                const_cast<std::atomic<bool> *>(cancelled));
        checkIntegrity(db);
    } catch (const SQLite::Exception &e) {
        throw StoreSql::error(e);
    }
}

int ModelContainer::pageChecksRun() { return pageChecks; }

void ModelContainer::close()
{
    QMutexLocker lock(&m_connection->mutex);
    QMutexLocker alongside(&m_connection->alongside);
    m_connection->statements.clear();
    m_connection->db.reset();
}

std::function<bool()> ModelContainer::holdAtExit() const
{
    return [connection = m_connection] {
        // Never let go: the process ends holding it. A write that holds it
        // longer (a clean-up's batch on a busy machine) is not waited for:
        // the log leaves its transaction out at the next open. Nothing is
        // written back from the log here: at hundreds of megabytes that
        // would hold the quit for as long.
        if (!connection->mutex.tryLock(kExitHoldMs))
            return false;
        return bool(connection->db);
    };
}

void ModelContainer::setRepairing(bool repairing, bool repaired)
{
    if (m_repairing == repairing)
        return;
    m_repairing = repairing;
    if (repairing)
        Q_EMIT repairStarted();
    else
        Q_EMIT repairFinished(repaired);
}

void ModelContainer::reportDamage()
{
    QMetaObject::invokeMethod(this, &ModelContainer::damageFound, Qt::QueuedConnection);
}

int ModelContainer::carryChangesInto(const QString &other, const QList<ModelChange> &changes)
{
    // The last state of each record is what counts.
    QHash<QString, QSet<QUuid>> changed;
    for (const ModelChange &change : changes)
        changed[change.entity].insert(change.id);
    QMutexLocker lock(&m_connection->mutex);
    if (!m_connection->db)
        throw StoreError(QStringLiteral("The store is closed."));
    StoreConnection &c = *m_connection;
    sqlite3 *db = c.db->getHandle();
    {
        SqlStatement attach(db, QStringLiteral("ATTACH DATABASE ? AS rebuilt"));
        const QByteArray path = other.toUtf8();
        sqlite3_bind_text(attach.handle(), 1, path.constData(), int(path.size()), SQLITE_TRANSIENT);
        attach.run();
    }
    int unreadable = 0;
    const auto detach = qScopeGuard([&] {
        c.statements.clear();
        c.execQuietly("DETACH DATABASE rebuilt");
    });
    const auto columns = [&](const QString &table) {
        QStringList here;
        QStringList there;
        for (const char *schema : {"main", "rebuilt"}) {
            SqlStatement info(db, QStringLiteral("SELECT name FROM pragma_table_info(?, ?)"));
            const QByteArray name = table.toUtf8();
            sqlite3_bind_text(info.handle(), 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(info.handle(), 2, schema, -1, SQLITE_STATIC);
            while (info.step())
                (qstrcmp(schema, "main") == 0 ? here : there)
                    .append(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(info.handle(), 0))));
        }
        QStringList both;
        for (const QString &column : there)
            if (here.contains(column))
                both.append(StoreSql::quoted(column.toUtf8().constData()));
        return both.join(u", ");
    };
    c.exec("BEGIN IMMEDIATE");
    try {
        for (const EntitySchema *entity : m_schema.entities) {
            const QSet<QUuid> ids = changed.value(entity->name);
            if (ids.isEmpty())
                continue;
            const QString table = StoreSql::quoted(entity->table.toLatin1().constData());
            const QString idColumn = StoreSql::quoted(entity->columns[0].name);
            const QString mainColumns = columns(entity->table);
            bool hasLazy = false;
            for (const ColumnDef &column : entity->columns)
                hasLazy = hasLazy || column.lazy;
            const QString side = StoreSql::lazyTableName(*entity);
            const QString sideTable = StoreSql::quoted(side.toLatin1().constData());
            const QString sideColumns = hasLazy ? columns(side) : QString();
            for (const QUuid &id : ids) {
                const QByteArray text = StoreValues::uuidText(id).toUtf8();
                const auto run = [&](const QString &sql) {
                    SqlStatement st(db, sql);
                    sqlite3_bind_text(st.handle(), 1, text.constData(), int(text.size()), SQLITE_TRANSIENT);
                    st.run();
                };
                c.exec("SAVEPOINT carry");
                try {
                    // Its side row goes with it (the rebuilt store's trigger).
                    run(QStringLiteral("DELETE FROM rebuilt.") + table + QStringLiteral(" WHERE ") + idColumn
                        + QStringLiteral(" = ?"));
                    run(QStringLiteral("INSERT INTO rebuilt.") + table + u'(' + mainColumns + QStringLiteral(") SELECT ")
                        + mainColumns + QStringLiteral(" FROM main.") + table + QStringLiteral(" WHERE ") + idColumn
                        + QStringLiteral(" = ?"));
                    if (hasLazy)
                        run(QStringLiteral("INSERT INTO rebuilt.") + sideTable + u'(' + sideColumns
                            + QStringLiteral(") SELECT ") + sideColumns + QStringLiteral(" FROM main.") + sideTable
                            + QStringLiteral(" WHERE _pk = (SELECT _pk FROM main.") + table + QStringLiteral(" WHERE ")
                            + idColumn + QStringLiteral(" = ?)"));
                    c.exec("RELEASE carry");
                } catch (const StoreError &e) {
                    c.execQuietly("ROLLBACK TO carry");
                    c.execQuietly("RELEASE carry");
                    // A damaged page here: the rebuilt store keeps what it has.
                    if (e.kind() != StoreError::Kind::Damaged)
                        throw;
                    ++unreadable;
                }
            }
        }
        // Row numbers are never given out twice, there either.
        c.execQuietly("UPDATE rebuilt.sqlite_sequence SET seq = max(seq, ifnull((SELECT s.seq FROM "
                      "main.sqlite_sequence s WHERE s.name = rebuilt.sqlite_sequence.name), 0))");
        c.exec("COMMIT");
    } catch (...) {
        c.execQuietly("ROLLBACK");
        throw;
    }
    // Everything in the rebuilt file itself, so that it can be moved alone.
    c.exec("PRAGMA rebuilt.wal_checkpoint(TRUNCATE)");
    return unreadable;
}

void ModelContainer::adoptConnection(ModelContainer &other)
{
    QMutexLocker lock(&m_connection->mutex);
    QMutexLocker otherLock(&other.m_connection->mutex);
    QMutexLocker alongside(&m_connection->alongside);
    QMutexLocker otherAlongside(&other.m_connection->alongside);
    m_connection->statements.clear();
    other.m_connection->statements.clear();
    m_connection->db = std::move(other.m_connection->db);
    // Its wait for the lock told the other connection.
    if (m_connection->db)
        m_connection->setBusyWait(kBusyTimeoutMs);
}

void ModelContainer::releaseMemory()
{
    QMutexLocker lock(&m_connection->mutex);
    if (!m_connection->db)
        return;
    sqlite3 *db = m_connection->db->getHandle();
    sqlite3_db_release_memory(db);
    // A new map size unmaps the file; the old size maps it again on demand.
    sqlite3_exec(db, "PRAGMA mmap_size = 0", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "PRAGMA mmap_size = " QB_STORE_MMAP_SIZE, nullptr, nullptr, nullptr);
}

namespace {

// Writes the log back into the store file and empties it, without waiting
// for another connection. Throws StoreError: Busy while another connection
// reads (or writes) the store.
void emptyLog(StoreConnection &c)
{
    sqlite3 *db = c.db->getHandle();
    const int waitMs = c.busyWaitMs;
    c.setBusyWait(0);
    int logFrames = 0;
    int copiedFrames = 0;
    const int rc = sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, &logFrames, &copiedFrames);
    c.setBusyWait(waitMs);
    // Busy: what could be written back was, but the log was not emptied.
    if (rc == SQLITE_BUSY)
        throw StoreError(QStringLiteral("another program is reading the store"), StoreError::Kind::Busy, rc);
    if (rc != SQLITE_OK)
        throw StoreSql::error(db, rc);
}

} // namespace

void ModelContainer::checkpoint()
{
    QMutexLocker lock(&m_connection->mutex);
    if (!m_connection->db)
        throw StoreError(QStringLiteral("The store is closed."));
    emptyLog(*m_connection);
}

void ModelContainer::emptyLogOfDeleted()
{
    m_logHoldsDeleted = true;
    ++m_logDeletions;
    retryEmptyLog();
}

void ModelContainer::retryEmptyLog()
{
    if (!m_logHoldsDeleted)
        return;
    if (QThread::currentThread() != thread()) {
        QMetaObject::invokeMethod(this, &ModelContainer::retryEmptyLog, Qt::QueuedConnection);
        return;
    }
    // One try at a time; a deletion meanwhile is tried again after it.
    if (m_logEmptying)
        return;
    m_logEmptying = true;
    // Off the main thread, on a connection of its own: writing the log back
    // takes as long as the log is large (megabytes after a clean-up).
    m_logWorker.start([this, connection = m_connection, asked = m_logDeletions] {
        QString failure;
        try {
            if (!StoreConnection::writeAlongside(connection, emptyLog))
                failure = QStringLiteral("The store is closed.");
        } catch (const StoreError &e) {
            failure = e.kind() == StoreError::Kind::Full ? QStringLiteral("the disk is full") : e.description();
        }
        QMetaObject::invokeMethod(this, [this, asked, failure] { logTried(asked, failure); }, Qt::QueuedConnection);
    });
}

void ModelContainer::logTried(quint64 asked, const QString &failure)
{
    m_logEmptying = false;
    if (failure.isEmpty()) {
        // Something secret deleted since the try began may be in the log still.
        if (asked != m_logDeletions) {
            retryEmptyLog();
            return;
        }
        m_logHoldsDeleted = false;
        m_logRetry->stop();
        m_logRetryMs = kFirstLogRetryMs;
        if (!std::exchange(m_logFailure, QString()).isEmpty())
            Diagnostics::print(QStringLiteral("✅ The log was emptied: nothing deleted is left in it"));
        return;
    }
    // Told once for each reason, not at every try.
    if (failure != m_logFailure)
        Diagnostics::print(QStringLiteral("⚠️ The log could not be emptied after deleting a secret: ") + failure
                           + QStringLiteral("; trying again"));
    m_logFailure = failure;
    // Space comes back and readers go without telling: look again, less
    // often as it goes on.
    if (!m_logRetry->isActive()) {
        m_logRetry->start(m_logRetryMs);
        m_logRetryMs = std::min(m_logRetryMs * 2, kLastLogRetryMs);
    }
}
