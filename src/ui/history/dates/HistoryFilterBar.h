#pragma once

#include "DateRangePickerModel.h"
#include "HistoryDates.h"
#include "HistoryStates.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class MainWindowViewModel;

// The list's order and date filter as the window's bar shows them: the sort
// menu's label and entries, the date button's label and its picker with the
// counts of clips per day range. Main thread only.
class HistoryFilterBar : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the history window.")
    // The sort menu's label: "Newest first", "Oldest first", "Most copied",
    // "Largest first", "By type" or "By app".
    Q_PROPERTY(QString sortLabel READ sortLabel NOTIFY sortLabelChanged)
    // The sort menu's entry in force (the one it marks and opens on).
    Q_PROPERTY(HistoryStates::SortEntry sortEntry READ sortEntry NOTIFY sortLabelChanged)
    // The date button's text ("Any date", "Last 7 days", "3 Mar – 9 Mar", …).
    Q_PROPERTY(QString dateLabel READ dateLabel NOTIFY dateLabelChanged)
    Q_PROPERTY(bool hasDateRange READ hasDateRange NOTIFY dateLabelChanged)
    Q_PROPERTY(bool showDatePicker READ showDatePicker WRITE setShowDatePicker NOTIFY showDatePickerChanged)
    // The date-range picker; it starts afresh from the filter each time it is shown.
    Q_PROPERTY(DateRangePickerModel *datePicker READ datePicker CONSTANT)

public:
    explicit HistoryFilterBar(MainWindowViewModel *history, QObject *parent = nullptr);

    QString sortLabel() const;
    HistoryStates::SortEntry sortEntry() const;
    QString dateLabel() const;
    bool hasDateRange() const;
    bool showDatePicker() const { return m_showDatePicker; }
    void setShowDatePicker(bool show);
    DateRangePickerModel *datePicker() const { return m_datePicker; }

    // A sort menu entry: sets the sort order, then its direction.
    Q_INVOKABLE void chooseSort(HistoryStates::SortEntry entry);
    // The clips of the whole history captured in a day range (an invalid
    // date leaves that side open).
    Q_INVOKABLE int countItems(const QDate &from, const QDate &to);
    // "Today" may have become another day (the window shows again).
    void dayMayHaveChanged() { Q_EMIT dateLabelChanged(); }

Q_SIGNALS:
    void sortLabelChanged();
    void dateLabelChanged();
    void showDatePickerChanged();

private:
    QPointer<MainWindowViewModel> m_history;
    bool m_showDatePicker = false;
    DateRangePickerModel *m_datePicker = nullptr;
    HistoryDates::DayCounter m_dayCounter;
    bool m_dayCounterStale = true;
};
