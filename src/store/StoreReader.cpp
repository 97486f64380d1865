#include "StoreReader.h"

#include "StoreConnection.h"

#include <QFile>

StoreReader::StoreReader(const QString &path) : m_connection(std::make_unique<StoreConnection>())
{
    try {
        m_connection->db = std::make_unique<SQLite::Database>(QFile::encodeName(path).toStdString(),
                                                              SQLite::OPEN_READONLY | SQLite::OPEN_NOMUTEX);
        m_connection->db->setBusyTimeout(3000);
        // The same memory map as the container's connection: no copy of each page.
        m_connection->db->exec("PRAGMA mmap_size = 268435456");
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
