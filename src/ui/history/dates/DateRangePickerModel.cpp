#include "DateRangePickerModel.h"

#include "platform/base/Dates.h"

#include <QLocale>

namespace {

constexpr int kGridDays = 42;

QString longDay(const QDate &date) { return QLocale().toString(date, QStringLiteral("d MMM yyyy")); }
QString shortDay(const QDate &date) { return QLocale().toString(date, QStringLiteral("d MMM")); }

QString itemsText(int count)
{
    return QLocale().toString(count) + (count == 1 ? QStringLiteral(" item") : QStringLiteral(" items"));
}

} // namespace

// ---- grid ----

DateGridModel::DateGridModel(DateRangePickerModel &picker) : QAbstractListModel(&picker), m_picker(picker) {}

int DateGridModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(m_days.size()); }

void DateGridModel::count()
{
    m_counts.clear();
    m_maxCount = 0;
    for (const QDate &day : std::as_const(m_days)) {
        const int n = m_picker.itemCount(day, day);
        m_counts.append(n);
        m_maxCount = std::max(m_maxCount, n);
    }
}

void DateGridModel::rebuild()
{
    beginResetModel();
    m_days.clear();
    const QDate first = DateRangePickerModel::gridStart(m_picker.currentMonth());
    for (int i = 0; first.isValid() && i < kGridDays; ++i)
        m_days.append(first.addDays(i));
    count();
    endResetModel();
}

void DateGridModel::selectionChanged()
{
    if (!m_days.isEmpty())
        Q_EMIT dataChanged(index(0), index(rowCount() - 1), {IsSelectedRole, IsInRangeRole});
}

void DateGridModel::countsChanged()
{
    count();
    if (!m_days.isEmpty())
        Q_EMIT dataChanged(index(0), index(rowCount() - 1), {LevelRole, HelpRole, SpokenRole});
}

QVariant DateGridModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const QDate day = m_days[index.row()];
    const int n = m_counts.value(index.row());
    switch (role) {
    case DateRole: return day;
    case Qt::DisplayRole:
    case DayNumberRole: return day.day();
    case IsSelectedRole: return m_picker.isDateSelected(day);
    case IsInRangeRole: return m_picker.isDateInRange(day);
    case IsInMonthRole:
        return day.year() == m_picker.currentMonth().year() && day.month() == m_picker.currentMonth().month();
    case IsFutureRole: return day > m_picker.today();
    case LevelRole: return DateRangePickerModel::activityLevel(n, m_maxCount);
    case HelpRole: return n >= 1 ? QString::number(n) + (n == 1 ? QStringLiteral(" item") : QStringLiteral(" items"))
                                 : QString();
    case SpokenRole: {
        const QString date = QLocale().toString(day, QStringLiteral("dddd d MMMM yyyy"));
        return n >= 1 ? date + QStringLiteral(", ") + data(index, HelpRole).toString() : date;
    }
    default: return {};
    }
}

QHash<int, QByteArray> DateGridModel::roleNames() const
{
    return {
        {DateRole, "date"},         {DayNumberRole, "dayNumber"}, {IsSelectedRole, "isSelected"},
        {IsInRangeRole, "isInRange"}, {IsInMonthRole, "isInMonth"}, {IsFutureRole, "isFuture"},
        {LevelRole, "level"},       {HelpRole, "help"},         {SpokenRole, "spoken"},
    };
}

// ---- picker ----

DateRangePickerModel::DateRangePickerModel(Services services, QObject *parent)
    : QObject(parent), m_services(std::move(services)), m_currentMonth(today()), m_grid(*this)
{
    m_grid.rebuild();
}

QDate DateRangePickerModel::today() const { return Clock::now().date(); }

int DateRangePickerModel::itemCount(const QDate &from, const QDate &to) const
{
    return m_services.itemCount ? m_services.itemCount(from, to) : 0;
}

void DateRangePickerModel::open(const QDate &selectedStart, const QDate &selectedEnd)
{
    m_selectedStart = selectedStart;
    m_selectedEnd = selectedEnd;
    m_tempStart = selectedStart;
    m_tempEnd = selectedEnd;
    m_currentMonth = selectedEnd.isValid() ? selectedEnd : selectedStart.isValid() ? selectedStart : today();
    m_grid.rebuild();
    Q_EMIT currentMonthChanged();
    Q_EMIT rangeChanged();
}

const QList<DateRangePickerModel::QuickRange> &DateRangePickerModel::allQuickRanges()
{
    static const QList<QuickRange> all{QuickRange::any,    QuickRange::today,     QuickRange::yesterday,
                                       QuickRange::last7,  QuickRange::last30,    QuickRange::thisMonth,
                                       QuickRange::lastMonth};
    return all;
}

QString DateRangePickerModel::rawValue(QuickRange range)
{
    switch (range) {
    case QuickRange::any: return QStringLiteral("Any date");
    case QuickRange::today: return QStringLiteral("Today");
    case QuickRange::yesterday: return QStringLiteral("Yesterday");
    case QuickRange::last7: return QStringLiteral("Last 7 days");
    case QuickRange::last30: return QStringLiteral("Last 30 days");
    case QuickRange::thisMonth: return QStringLiteral("This month");
    case QuickRange::lastMonth: return QStringLiteral("Last month");
    }
    return {};
}

QStringList DateRangePickerModel::quickRanges()
{
    QStringList names;
    for (const QuickRange range : allQuickRanges())
        names.append(rawValue(range));
    return names;
}

QStringList DateRangePickerModel::weekdaySymbols()
{
    return {QStringLiteral("Mo"), QStringLiteral("Tu"), QStringLiteral("We"), QStringLiteral("Th"),
            QStringLiteral("Fr"), QStringLiteral("Sa"), QStringLiteral("Su")};
}

std::optional<std::pair<QDate, QDate>> DateRangePickerModel::dates(QuickRange range, const QDate &today)
{
    const QDate firstOfMonth(today.year(), today.month(), 1);
    switch (range) {
    case QuickRange::any: return std::nullopt;
    case QuickRange::today: return std::pair{today, today};
    case QuickRange::yesterday: return std::pair{today.addDays(-1), today.addDays(-1)};
    case QuickRange::last7: return std::pair{today.addDays(-6), today};
    case QuickRange::last30: return std::pair{today.addDays(-29), today};
    case QuickRange::thisMonth: return std::pair{firstOfMonth, today};
    case QuickRange::lastMonth: return std::pair{firstOfMonth.addMonths(-1), firstOfMonth.addDays(-1)};
    }
    return std::nullopt;
}

int DateRangePickerModel::activityLevel(int count, int maxCount)
{
    if (count < 1)
        return 0;
    const double share = double(count) / double(std::max(maxCount, 1));
    if (share <= 1.0 / 3.0)
        return 1;
    if (share <= 2.0 / 3.0)
        return 2;
    return 3;
}

QDate DateRangePickerModel::gridStart(const QDate &month)
{
    if (!month.isValid())
        return {};
    const QDate first(month.year(), month.month(), 1);
    return first.addDays(1 - first.dayOfWeek());  // dayOfWeek: Monday 1 … Sunday 7
}

void DateRangePickerModel::applyQuickRange(const QString &name)
{
    for (const QuickRange range : allQuickRanges()) {
        if (rawValue(range) != name)
            continue;
        if (const auto pair = dates(range, today())) {
            setRange(pair->first, pair->second);
            setCurrentMonth(pair->second);
        } else {
            setRange({}, {});
        }
        return;
    }
}

void DateRangePickerModel::selectDate(const QDate &day)
{
    if (!day.isValid() || day > today())
        return;
    if (!m_tempStart.isValid())
        setRange(day, {});
    else if (!m_tempEnd.isValid())
        setRange(day >= m_tempStart ? m_tempStart : day, day >= m_tempStart ? day : m_tempStart);
    else
        setRange(day, {});
}

void DateRangePickerModel::selectGridDay(int position)
{
    const QList<QDate> days = m_grid.days();
    if (position >= 0 && position < days.size())
        selectDate(days[position]);
}

void DateRangePickerModel::changeMonth(int months)
{
    const QDate moved = m_currentMonth.addMonths(months);
    if (moved.isValid())
        setCurrentMonth(moved);
}

int DateRangePickerModel::moveInGrid(int position, int days)
{
    const QList<QDate> grid = m_grid.days();
    if (position < 0 || position >= grid.size())
        return position;
    const QDate target = grid[position].addDays(days);
    if (!target.isValid() || target > today())
        return position;
    if (target.year() != m_currentMonth.year() || target.month() != m_currentMonth.month())
        setCurrentMonth(target);
    return int(m_grid.days().indexOf(target));
}

int DateRangePickerModel::gridFocusPosition() const
{
    const QList<QDate> grid = m_grid.days();
    for (const QDate &day : {m_tempEnd, m_tempStart, today()})
        if (const qsizetype at = grid.indexOf(day); day.isValid() && at >= 0)
            return int(at);
    // Another month: its first day.
    for (qsizetype i = 0; i < grid.size(); ++i)
        if (grid[i].day() == 1 && grid[i] <= today())
            return int(i);
    return 0;
}

void DateRangePickerModel::clear() { setRange({}, {}); }

void DateRangePickerModel::cancel()
{
    if (m_services.dismiss)
        m_services.dismiss();
}

void DateRangePickerModel::apply()
{
    if (!canApply())
        return;
    if (m_services.write)
        m_services.write(m_tempStart, m_tempEnd);
    if (m_services.dismiss)
        m_services.dismiss();
}

void DateRangePickerModel::refreshCounts()
{
    m_grid.countsChanged();
    Q_EMIT rangeChanged();  // the subtitle's count
}

void DateRangePickerModel::setRange(QDate start, QDate end)
{
    if (start == m_tempStart && end == m_tempEnd)
        return;
    m_tempStart = start;
    m_tempEnd = end;
    m_grid.selectionChanged();
    Q_EMIT rangeChanged();
}

void DateRangePickerModel::setCurrentMonth(const QDate &month)
{
    const bool sameMonth = month.year() == m_currentMonth.year() && month.month() == m_currentMonth.month();
    m_currentMonth = month;
    if (!sameMonth)
        m_grid.rebuild();
    Q_EMIT currentMonthChanged();
}

QString DateRangePickerModel::monthTitle() const
{
    return QLocale().standaloneMonthName(m_currentMonth.month()) + u' ' + QString::number(m_currentMonth.year());
}

QString DateRangePickerModel::activeQuickRange() const
{
    if (!m_tempStart.isValid() && !m_tempEnd.isValid())
        return rawValue(QuickRange::any);
    if (!m_tempStart.isValid() || !m_tempEnd.isValid())
        return {};
    for (const QuickRange range : allQuickRanges())
        if (const auto pair = dates(range, today()); pair && pair->first == m_tempStart && pair->second == m_tempEnd)
            return rawValue(range);
    return {};
}

bool DateRangePickerModel::isDateSelected(const QDate &day) const
{
    if (!m_tempStart.isValid())
        return false;
    return day == m_tempStart || (m_tempEnd.isValid() && day == m_tempEnd);
}

bool DateRangePickerModel::isDateInRange(const QDate &day) const
{
    return m_tempStart.isValid() && m_tempEnd.isValid() && day > m_tempStart && day < m_tempEnd;
}

QString DateRangePickerModel::rangeTitle() const
{
    if (!m_tempStart.isValid())
        return QStringLiteral("Any date");
    if (!m_tempEnd.isValid())
        return QStringLiteral("From ") + longDay(m_tempStart);
    if (m_tempStart == m_tempEnd)
        return longDay(m_tempStart);
    if (m_tempStart.year() == m_tempEnd.year())
        return shortDay(m_tempStart) + QStringLiteral(" – ") + longDay(m_tempEnd);
    return longDay(m_tempStart) + QStringLiteral(" – ") + longDay(m_tempEnd);
}

QString DateRangePickerModel::rangeSubtitle() const
{
    if (!m_tempStart.isValid())
        return QStringLiteral("All history · ") + itemsText(itemCount({}, {}));
    if (!m_tempEnd.isValid())
        return QStringLiteral("Pick an end date");
    const qint64 days = m_tempStart.daysTo(m_tempEnd) + 1;
    return QString::number(days) + (days == 1 ? QStringLiteral(" day · ") : QStringLiteral(" days · "))
           + itemsText(itemCount(m_tempStart, m_tempEnd));
}

bool DateRangePickerModel::canApply() const
{
    if (m_tempStart != m_selectedStart || m_tempEnd != m_selectedEnd)
        return true;
    return m_tempStart.isValid() && m_tempEnd.isValid();
}
