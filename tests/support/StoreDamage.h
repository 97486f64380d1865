#pragma once

// Damaging a closed store file page by page. For tests that link SQLiteCpp.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

namespace qbtest {

inline int storePageSize(const QString &path)
{
    SQLite::Database db(path.toStdString(), SQLite::OPEN_READONLY);
    return db.execAndGet("PRAGMA page_size").getInt();
}

// The first page of a table or an index, 0 when there is none of that name.
inline int rootPage(const QString &path, const QString &name)
{
    SQLite::Database db(path.toStdString(), SQLite::OPEN_READONLY);
    SQLite::Statement q(db, "SELECT rootpage FROM sqlite_master WHERE name = ?");
    q.bind(1, name.toStdString());
    return q.executeStep() ? q.getColumn(0).getInt() : 0;
}

inline QByteArray readStorePage(const QString &path, int page)
{
    const int size = storePageSize(path);
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly) || !f.seek(qint64(page - 1) * size))
        return {};
    return f.read(size);
}

// Overwrites one page with zeros; false when the file could not be written.
inline bool zeroStorePage(const QString &path, int page)
{
    const int size = storePageSize(path);
    QFile f(path);
    return page > 0 && f.open(QIODevice::ReadWrite) && f.seek(qint64(page - 1) * size)
        && f.write(QByteArray(size, '\0')) == size;
}

inline bool quickCheckPasses(const QString &path)
{
    SQLite::Database db(path.toStdString(), SQLite::OPEN_READONLY);
    return db.execAndGet("PRAGMA quick_check").getString() == "ok";
}

} // namespace qbtest
