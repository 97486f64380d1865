#pragma once

#include <QDateTime>

namespace Dates {

// `date` in local time, for its calendar day and clock time (its offset is
// fixed: arithmetic across a change to or from summer time is not local).
// Each conversion by the time zone looks at the zone's file again; the local
// days met lately are kept, and a time within one of them is converted by its
// offset. The zone is looked at again after a second, and a day in which the
// offset changes is converted by the zone every time.
QDateTime localClockTime(const QDateTime &date);

} // namespace Dates

namespace Clock {
// Clock::now() in UTC, without a look at the time zone.
QDateTime nowUtc();
} // namespace Clock
