#pragma once

#include "Schema.h"

#include <QString>

#include <atomic>

// Rebuilding a sound store from a damaged one: every row that can still be
// read is copied, table by table, into a new store; rows on damaged pages are
// stepped over and the copy goes on behind them.
namespace StoreRecovery {

struct Result {
    qint64 clips = 0;       // clips in the rebuilt store
    qint64 lostRanges = 0;  // places where rows could not be read
};

// Creates the store `target` (which must not exist) with `schema` and fills it
// from the damaged store `damaged`, which is only read (another connection
// may write it meanwhile). Throws StoreError when the new store cannot be
// written, or `cancelled` was set (the partial file is removed).
Result rebuild(const QString &damaged, const QString &target, const StoreSchema &schema,
               const std::atomic<bool> *cancelled = nullptr);

// Removes the store file `path` with its log and shared-memory file.
void removeStore(const QString &path);

} // namespace StoreRecovery
