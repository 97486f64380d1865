#pragma once

#include "ModelChanges.h"

#include <QtGlobal>

#include <atomic>
#include <functional>
#include <limits>
#include <memory>

struct StoreConnection;

namespace RetentionSweep {

// Deletes the unpinned clips captured more than `days` calendar days ago on
// the container's connection, oldest first, `batchSize` clips at a time, each
// batch a write of its own, so that a save elsewhere waits for one batch at
// most (any thread, also while contexts work on the main thread).
// `batchDeleted` gets each batch's deletions, on the calling thread, as a
// save's changes, and whether a masked clip was among them. Stops early once
// `cancelled` is set. Prints "Deleted N items older than D days" when it
// deleted any, and returns N. Throws StoreError (what the batches before
// deleted stays deleted). Only the rows up to `lastRow` are looked at: what
// was stored when the sweep was asked for, not what came since.
qint64 deleteItemsOlderThan(const std::shared_ptr<StoreConnection> &connection, int days,
                            const std::atomic<bool> &cancelled,
                            const std::function<void(const ModelChanges &, bool masked)> &batchDeleted,
                            int batchSize = 500, qint64 lastRow = std::numeric_limits<qint64>::max());
// The last row of the clips stored now, when one of them is older than
// `days` calendar days; 0 when none is (found by the timestamps' index alone,
// so that a store with nothing to delete is not read). Throws StoreError.
qint64 lastRowIfAnyOlderThan(const std::shared_ptr<StoreConnection> &connection, int days);

} // namespace RetentionSweep
