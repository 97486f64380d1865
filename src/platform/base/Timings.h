#pragma once

#include <QString>

// Timing lines for the measuring scripts (scripts/measure-launch): while the
// environment variable QUILLBOX_TIMINGS is set, each mark prints
// "⏱ <milliseconds since the process started> <what>" to standard output;
// otherwise a mark costs a flag test.
namespace Timings {

bool enabled();
// Milliseconds since the process started (as the kernel recorded its start).
double sinceStart();
void mark(const QString &what);

} // namespace Timings
