#pragma once

#include "Schema.h"

#include <QByteArrayView>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <utility>

struct StoreConnection;

// A read-only connection of its own to a store file, for reading the big
// fields of many rows off the main thread while the container's connection
// goes on working. It sees what was saved when each read starts. Belongs to
// the thread that uses it.
class StoreReader
{
public:
    // Opens the store file read-only. Throws StoreError.
    explicit StoreReader(const QString &path);
    ~StoreReader();
    StoreReader(const StoreReader &) = delete;
    StoreReader &operator=(const StoreReader &) = delete;

    // Reads lazy field `field` of the rows given as (row, index) pairs, a
    // batch of rows per query; `sink` gets the index and the stored bytes of
    // each row found (valid during the call only). Rows that are gone get no
    // call. Throws StoreError.
    void readLazyBatch(const EntitySchema &entity, int field, QList<std::pair<qint64, qsizetype>> rows,
                       const std::function<void(qsizetype, QByteArrayView)> &sink);

private:
    std::unique_ptr<StoreConnection> m_connection;
};
