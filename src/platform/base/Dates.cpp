#include "Dates.h"
#include "LocalDays.h"

#include <QMutex>
#include <QRegularExpression>
#include <QTimeZone>

#include <chrono>
#include <cmath>
#include <vector>

double Dates::toReferenceSeconds(const QDateTime &date)
{
    return double(date.toMSecsSinceEpoch() - referenceEpochMSecs) / 1000.0;
}

QDateTime Dates::fromReferenceSeconds(double seconds)
{
    if (!std::isfinite(seconds))
        return {};
    const double ms = std::round(seconds * 1000.0) + double(referenceEpochMSecs);
    // QDateTime covers far more than any sane date; keep within its range.
    constexpr double limit = 8.0e15;
    if (ms > limit || ms < -limit)
        return {};
    return QDateTime::fromMSecsSinceEpoch(qint64(ms), QTimeZone::utc()).toLocalTime();
}

QString Dates::toIso8601(const QDateTime &date)
{
    return date.toUTC().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss'Z'"));
}

std::optional<QDateTime> Dates::fromIso8601(QStringView text)
{
    static const QRegularExpression re(QStringLiteral(
        "^(\\d{4})-(\\d{2})-(\\d{2})T(\\d{2}):(\\d{2}):(\\d{2})(Z|[+-]\\d{2}:?\\d{2})$"));
    const auto m = re.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const QDate d(m.capturedView(1).toInt(), m.capturedView(2).toInt(), m.capturedView(3).toInt());
    const QTime t(m.capturedView(4).toInt(), m.capturedView(5).toInt(), m.capturedView(6).toInt());
    if (!d.isValid() || !t.isValid())
        return std::nullopt;
    int offset = 0;
    const QStringView zone = m.capturedView(7);
    if (zone != u"Z") {
        const QString digits = zone.mid(1).toString().remove(u':');
        offset = (digits.left(2).toInt() * 60 + digits.mid(2, 2).toInt()) * 60;
        if (zone.front() == u'-')
            offset = -offset;
    }
    QDateTime dt(d, t, QTimeZone::utc());
    dt = dt.addSecs(-offset);
    return dt.toLocalTime();
}

QDateTime Dates::addCalendarDays(const QDateTime &date, int days)
{
    return date.toLocalTime().addDays(days);
}

QDateTime Dates::startOfLocalDay(const QDateTime &date)
{
    return date.toLocalTime().date().startOfDay();
}

qint64 Dates::calendarDaysBetween(const QDateTime &a, const QDateTime &b)
{
    return a.toLocalTime().date().daysTo(b.toLocalTime().date());
}

namespace {

// The local days of the conversions of the last second, as UTC milliseconds
// [from, to) with their offset.
struct LocalDay {
    qint64 from;
    qint64 to;
    int offset;
};
constexpr std::size_t kKeptDays = 256;

} // namespace

QDateTime Dates::localClockTime(const QDateTime &date)
{
    if (!date.isValid())
        return date.toLocalTime();
    thread_local std::vector<LocalDay> days;
    thread_local std::chrono::steady_clock::time_point lookedAt;
    const auto now = std::chrono::steady_clock::now();
    if (now - lookedAt >= std::chrono::seconds(1) || days.size() >= kKeptDays) {
        days.clear();
        lookedAt = now;
    }
    const qint64 ms = date.toMSecsSinceEpoch();
    for (const LocalDay &day : days)
        if (ms >= day.from && ms < day.to)
            return QDateTime::fromMSecsSinceEpoch(ms, Qt::OffsetFromUTC, day.offset);
    const QDateTime local = date.toLocalTime();
    const QDate calendarDay = local.date();
    const QDateTime from = calendarDay.startOfDay();
    const QDateTime to = calendarDay.addDays(1).startOfDay();
    if (from.isValid() && to.isValid() && from.offsetFromUtc() == local.offsetFromUtc()
        && to.addMSecs(-1).offsetFromUtc() == local.offsetFromUtc())
        days.push_back({from.toMSecsSinceEpoch(), to.toMSecsSinceEpoch(), local.offsetFromUtc()});
    return local;
}

namespace {
QMutex &clockMutex()
{
    static QMutex m;
    return m;
}
std::function<QDateTime()> &clockFn()
{
    static std::function<QDateTime()> fn;
    return fn;
}
} // namespace

QDateTime Clock::now()
{
    QMutexLocker lock(&clockMutex());
    if (clockFn())
        return clockFn()();
    return QDateTime::currentDateTime();
}

QDateTime Clock::nowUtc()
{
    {
        QMutexLocker lock(&clockMutex());
        if (clockFn())
            return clockFn()().toUTC();
    }
    return QDateTime::currentDateTimeUtc();
}

void Clock::setNowFunction(std::function<QDateTime()> fn)
{
    QMutexLocker lock(&clockMutex());
    clockFn() = std::move(fn);
}
