#pragma once

#include <QString>

// Timing lines for the measuring scripts (scripts/measure-launch): while the
// environment variable QUILLBOX_TIMINGS is set, each mark prints
// "⏱ <milliseconds since the process started> <processor milliseconds of the
// calling thread> <what>" to standard output (on a busy machine the second
// shows the work apart from the waiting); otherwise a mark costs a flag test.
namespace Timings {

bool enabled();
// Milliseconds since the process started (as the kernel recorded its start).
double sinceStart();
void mark(const QString &what);
// For the first `seconds` from the call on, asks the main thread every few
// milliseconds to answer and measures how long the answer waited: each
// wait over 50 ms is marked "main thread held <ms> ms (<processor ms>)
// waited for a processor <ms> ms" (the time it was ready to run), and
// at the end "main thread longest hold <ms> ms (<processor ms>)", the
// longest wait and the most processor time the main thread spent in one (a
// copy made meanwhile waits that long).
// Does nothing unless timings are enabled.
void watchMainThread(int seconds);

} // namespace Timings
