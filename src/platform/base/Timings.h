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

} // namespace Timings
