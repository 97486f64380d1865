#pragma once

#include <QtGlobal>

#include <functional>

// The threads the history search spreads its work over: the search's pool
// (Workers::Pool::Search, as the main thread; idle threads end after a while)
// plus the calling thread, which takes part and returns when every piece is
// done; a caller behind the main thread works alone. Pieces are handed out one at a time,
// so uneven pieces balance out.
namespace SearchThreads {

// Runs body(piece) once for each piece in [0, pieces).
void forEachPiece(qsizetype pieces, const std::function<void(qsizetype piece)> &body);

// How many threads take part at most, the caller's included.
int threadCount();
// Limits that number (at least 1); 0 goes back to one per core. For
// measurements.
void setThreadLimit(int threads);

} // namespace SearchThreads
