#include "HistoryDates.h"

#include <QLocale>

#include <algorithm>
#include <limits>

namespace {

QString dayMonth(const QDate &date) { return QLocale().toString(date, QStringLiteral("d MMM")); }

} // namespace

QString HistoryDates::filterLabel(const QDate &start, const QDate &end, const QDate &today)
{
    if (!start.isValid() && !end.isValid())
        return QStringLiteral("Any date");
    const QDate last = end.isValid() ? end : today;
    if (!start.isValid())
        return QStringLiteral("Until ") + dayMonth(last);
    if (last == today) {
        switch (start.daysTo(today)) {
        case 0: return QStringLiteral("Today");
        case 6: return QStringLiteral("Last 7 days");
        case 29: return QStringLiteral("Last 30 days");
        default: break;
        }
    }
    const QDate yesterday = today.addDays(-1);
    if (start == yesterday && last == yesterday)
        return QStringLiteral("Yesterday");
    if (start == last)
        return dayMonth(start);
    return dayMonth(start) + QStringLiteral(" – ") + dayMonth(last);
}

void HistoryDates::DayCounter::setItems(const QList<ClipboardItemPtr> &items)
{
    m_times.clear();
    m_times.reserve(size_t(items.size()));
    for (const ClipboardItemPtr &item : items)
        m_times.push_back(item->timestamp().toMSecsSinceEpoch());
    std::sort(m_times.begin(), m_times.end());
}

void HistoryDates::DayCounter::setTimes(std::vector<qint64> times)
{
    m_times = std::move(times);
    std::sort(m_times.begin(), m_times.end());
}

int HistoryDates::DayCounter::count(const QDate &from, const QDate &to) const
{
    const qint64 lower = from.isValid() ? from.startOfDay().toMSecsSinceEpoch() : std::numeric_limits<qint64>::min();
    const qint64 upper =
        to.isValid() ? to.addDays(1).startOfDay().toMSecsSinceEpoch() : std::numeric_limits<qint64>::max();
    if (upper <= lower)
        return 0;
    const auto first = std::lower_bound(m_times.begin(), m_times.end(), lower);
    const auto past = std::lower_bound(first, m_times.end(), upper);
    return int(past - first);
}
