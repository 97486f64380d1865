#include "Formatters.h"

#include "platform/base/LocalDays.h"

#include <QLocale>

#include <cmath>

namespace {
QString number(double value, int decimals)
{
    QString s = QLocale().toString(value, 'f', decimals);
    if (decimals > 0) {
        const QString point = QLocale().decimalPoint();
        while (s.endsWith(u'0'))
            s.chop(1);
        if (s.endsWith(point))
            s.chop(point.size());
    }
    return s;
}

// Whether the local clock time `time` on `day` comes after `date`, a local
// time from Dates::localClockTime. One with a fixed offset lies in a day of
// one offset, whose clock times follow its moments, and days two or more apart
// are in order whatever the offsets: no look at the zone for either.
bool laterThan(QDate day, QTime time, const QDateTime &date)
{
    const qint64 apart = date.date().daysTo(day);
    if (apart >= 2 || apart <= -2)
        return apart > 0;
    if (apart != 0 || date.timeSpec() != Qt::OffsetFromUTC)
        return QDateTime(day, time) > date;
    return time > date.time();
}

QString unitText(qint64 n, const char *unit)
{
    return QString::number(n) + u' ' + QLatin1StringView(unit) + (n == 1 ? QString() : QStringLiteral("s"));
}
} // namespace

QString Formatters::byteCount(qint64 bytes)
{
    if (bytes == 0)
        return QStringLiteral("Zero KB");
    const QString sign = bytes < 0 ? QStringLiteral("-") : QString();
    const double magnitude = std::abs(double(bytes));
    if (magnitude < 1000)
        return sign + QString::number(qint64(magnitude)) + (magnitude == 1 ? QStringLiteral(" byte") : QStringLiteral(" bytes"));
    static const struct {
        const char *name;
        int decimals;
    } units[] = {{"KB", 0}, {"MB", 1}, {"GB", 2}, {"TB", 2}, {"PB", 2}, {"EB", 2}};
    double value = magnitude;
    for (size_t k = 0; k < std::size(units); ++k) {
        value /= 1000.0;
        const double scale = std::pow(10.0, units[k].decimals);
        const double rounded = std::round(value * scale) / scale;
        if (rounded < 1000 || k + 1 == std::size(units))
            return sign + number(rounded, units[k].decimals) + u' ' + QLatin1StringView(units[k].name);
    }
    return QString();
}

QString Formatters::relativeDate(const QDateTime &date, const QDateTime &now)
{
    const bool future = date >= now;
    const QDateTime from = future ? now : date;
    const QDateTime to = future ? date : now;
    const qint64 seconds = from.secsTo(to);

    qint64 amount = 0;
    const char *unit = "second";
    if (seconds < 60) {
        amount = seconds;
    } else if (seconds < 3600) {
        amount = seconds / 60;
        unit = "minute";
    } else if (seconds < 86400) {
        amount = seconds / 3600;
        unit = "hour";
    } else {
        // Calendar months, then weeks and days of what is left.
        const QDateTime a = Dates::localClockTime(from);
        const QDateTime b = Dates::localClockTime(to);
        qint64 months = (b.date().year() - a.date().year()) * 12 + (b.date().month() - a.date().month());
        if (months > 0 && laterThan(a.date().addMonths(int(months)), a.time(), b))
            --months;
        if (months >= 12) {
            amount = months / 12;
            unit = "year";
        } else if (months >= 1) {
            amount = months;
            unit = "month";
        } else {
            qint64 days = a.date().daysTo(b.date());
            if (laterThan(a.date().addDays(days), a.time(), b))
                --days;
            if (days >= 7) {
                amount = days / 7;
                unit = "week";
            } else if (days >= 1) {
                amount = days;
                unit = "day";
            } else {
                amount = seconds / 3600;
                unit = "hour";
            }
        }
    }
    const QString text = unitText(amount, unit);
    return future ? QStringLiteral("in ") + text : text + QStringLiteral(" ago");
}
