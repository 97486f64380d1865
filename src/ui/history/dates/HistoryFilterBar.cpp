#include "HistoryFilterBar.h"

#include "platform/base/Dates.h"
#include "MainWindowViewModel.h"

#include <optional>

namespace {

// The order and direction of a sort menu entry.
struct SortOrder {
    SortOption option;
    bool ascending;
};

std::optional<SortOrder> sortOrderOf(HistoryStates::SortEntry entry)
{
    using E = HistoryStates::SortEntry;
    switch (entry) {
    case E::NewestFirst: return SortOrder{SortOption::copyTime, false};
    case E::OldestFirst: return SortOrder{SortOption::copyTime, true};
    case E::MostCopied: return SortOrder{SortOption::numberOfCopies, false};
    case E::LargestFirst: return SortOrder{SortOption::size, false};
    case E::GroupByType: return SortOrder{SortOption::type, false};
    case E::GroupByApp: return SortOrder{SortOption::app, false};
    }
    return std::nullopt;
}

} // namespace

HistoryFilterBar::HistoryFilterBar(MainWindowViewModel *history, QObject *parent)
    : QObject(parent), m_history(history)
{
    Q_ASSERT(history);
    for (auto signal : {&MainWindowViewModel::countsChanged, &MainWindowViewModel::listChanged})
        connect(history, signal, this, [this] { m_dayCounterStale = true; });
    for (auto signal : {&MainWindowViewModel::sortOptionChanged, &MainWindowViewModel::sortAscendingChanged})
        connect(history, signal, this, &HistoryFilterBar::sortLabelChanged);
    connect(history, &MainWindowViewModel::dateRangeChanged, this, &HistoryFilterBar::dateLabelChanged);
    DateRangePickerModel::Services picker;
    picker.itemCount = [this](const QDate &from, const QDate &to) { return countItems(from, to); };
    picker.write = [this](const QDate &start, const QDate &end) {
        if (m_history) {
            m_history->setDateRangeStart(start);
            m_history->setDateRangeEnd(end);
        }
    };
    picker.dismiss = [this] { setShowDatePicker(false); };
    m_datePicker = new DateRangePickerModel(picker, this);
    connect(history, &MainWindowViewModel::countsChanged, this, [this] {
        if (m_showDatePicker)
            m_datePicker->refreshCounts();
    });
}

void HistoryFilterBar::chooseSort(HistoryStates::SortEntry entry)
{
    if (!m_history)
        return;
    if (const std::optional<SortOrder> order = sortOrderOf(entry)) {
        m_history->setSortOption(order->option);
        m_history->setSortAscending(order->ascending);
    }
}

QString HistoryFilterBar::sortLabel() const
{
    if (!m_history)
        return {};
    switch (m_history->sortOption()) {
    case SortOption::copyTime:
        return m_history->sortAscending() ? QStringLiteral("Oldest first") : QStringLiteral("Newest first");
    case SortOption::numberOfCopies: return QStringLiteral("Most copied");
    case SortOption::size: return QStringLiteral("Largest first");
    case SortOption::type: return QStringLiteral("By type");
    case SortOption::app: return QStringLiteral("By app");
    }
    return {};
}

HistoryStates::SortEntry HistoryFilterBar::sortEntry() const
{
    using E = HistoryStates::SortEntry;
    if (!m_history)
        return E::NewestFirst;
    switch (m_history->sortOption()) {
    case SortOption::copyTime: return m_history->sortAscending() ? E::OldestFirst : E::NewestFirst;
    case SortOption::numberOfCopies: return E::MostCopied;
    case SortOption::size: return E::LargestFirst;
    case SortOption::type: return E::GroupByType;
    case SortOption::app: return E::GroupByApp;
    }
    return E::NewestFirst;
}

QString HistoryFilterBar::dateLabel() const
{
    if (!m_history)
        return {};
    return HistoryDates::filterLabel(m_history->dateRangeStart(), m_history->dateRangeEnd(), Clock::now().date());
}

bool HistoryFilterBar::hasDateRange() const { return m_history && m_history->hasDateRange(); }

int HistoryFilterBar::countItems(const QDate &from, const QDate &to)
{
    if (!m_history)
        return 0;
    if (m_dayCounterStale) {
        m_dayCounter.setTimes(m_history->clipTimes());
        m_dayCounterStale = false;
    }
    return m_dayCounter.count(from, to);
}

void HistoryFilterBar::setShowDatePicker(bool show)
{
    if (show == m_showDatePicker)
        return;
    if (show && m_history)
        m_datePicker->open(m_history->dateRangeStart(), m_history->dateRangeEnd());
    m_showDatePicker = show;
    Q_EMIT showDatePickerChanged();
}
