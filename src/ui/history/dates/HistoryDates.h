#pragma once

#include "store/ClipboardItem.h"

#include <QDate>
#include <QList>
#include <QString>

#include <vector>

// Day ranges of the history's date filter. A range is whole local days: from
// the start of its first day up to the start of the day after its last one;
// an invalid date leaves that side open.
namespace HistoryDates {

// The date button's text: "Any date", "Today", "Yesterday", "Last 7 days",
// "Last 30 days", "Until 3 Mar", "3 Mar" or "3 Mar – 9 Mar".
QString filterLabel(const QDate &start, const QDate &end, const QDate &today);

// Counts clips by capture time over day ranges, in logarithmic time per
// count: the times are sorted once.
class DayCounter
{
public:
    void setItems(const QList<ClipboardItemPtr> &items);
    // The clips' capture times (milliseconds since the epoch), in any order.
    void setTimes(std::vector<qint64> times);
    // The clips of the range; a range whose end lies before its start holds none.
    int count(const QDate &from, const QDate &to) const;
    int total() const { return int(m_times.size()); }

private:
    std::vector<qint64> m_times;  // milliseconds since the epoch, ascending
};

} // namespace HistoryDates
