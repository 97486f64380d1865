#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringView>

#include <functional>
#include <optional>

namespace Dates {

// 2001-01-01 00:00:00 UTC, the origin of dates inside the stored JSON blobs.
inline constexpr qint64 referenceEpochMSecs = 978307200000LL;

double toReferenceSeconds(const QDateTime &date);
QDateTime fromReferenceSeconds(double seconds);

// ISO-8601 in UTC with whole seconds and "Z", e.g. "2024-03-05T14:07:09Z".
QString toIso8601(const QDateTime &date);
// Reads "yyyy-MM-ddTHH:mm:ss" followed by "Z" or a "+hh:mm"/"-hh:mm" offset.
std::optional<QDateTime> fromIso8601(QStringView text);

// Local calendar arithmetic (by calendar day, not by 86,400 seconds).
QDateTime addCalendarDays(const QDateTime &date, int days);
QDateTime startOfLocalDay(const QDateTime &date);
// Calendar days from a's local day to b's local day.
qint64 calendarDaysBetween(const QDateTime &a, const QDateTime &b);

} // namespace Dates

// The program's one source of the current time, so tests can move it.
namespace Clock {
QDateTime now();
void setNowFunction(std::function<QDateTime()> fn);  // empty resets to the system clock
} // namespace Clock
