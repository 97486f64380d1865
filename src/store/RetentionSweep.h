#pragma once

#include "ModelChanges.h"

#include <QtGlobal>

#include <atomic>
#include <functional>
#include <limits>
#include <memory>

struct StoreConnection;

namespace RetentionSweep {

// How the deletion shares the store with the rest of the program.
struct Pace {
    // Clips deleted by the first transaction; each next one deletes as many
    // as take about `transactionMs`, between 1 and `largestBatch`.
    int firstBatch = 64;
    int largestBatch = 4096;
    int transactionMs = 8;
    // The deletions are told of at most this often (and at the end): each
    // telling has the views read the store again.
    int tellEveryMs = 250;
    // Once the write-ahead log holds this much, it is written back and
    // emptied before the next deletion; while a reader keeps it from being
    // emptied, the deletion waits.
    qint64 logLimitBytes = 16 << 20;
};

// Deletes the unpinned clips captured more than `days` calendar days ago,
// oldest first, on a connection of its own to the store of `connection`,
// many short transactions one after the other: reads of `connection` never
// wait for them, and a save of `connection` waits for one at most (none
// starts while it waits). Runs on any thread. `deleted` gets the deletions
// on the calling thread, as a save's changes, a batch at most every
// `pace.tellEveryMs` and at the end, and whether a masked clip was among
// them. Stops early once `cancelled` is set. Prints "Deleted N items older
// than D days" when it deleted any, and returns N. Throws StoreError (what
// was deleted before stays deleted, and is told of). Only the rows up to
// `lastRow` are looked at: what was stored when the sweep was asked for, not
// what came since.
qint64 deleteItemsOlderThan(const std::shared_ptr<StoreConnection> &connection, int days,
                            const std::atomic<bool> &cancelled,
                            const std::function<void(const ModelChanges &, bool masked)> &deleted,
                            const Pace &pace = {}, qint64 lastRow = std::numeric_limits<qint64>::max());
// The last row of the clips stored now, when one of them is older than
// `days` calendar days; 0 when none is (found by the timestamps' index alone,
// so that a store with nothing to delete is not read). Throws StoreError.
qint64 lastRowIfAnyOlderThan(const std::shared_ptr<StoreConnection> &connection, int days);

} // namespace RetentionSweep
