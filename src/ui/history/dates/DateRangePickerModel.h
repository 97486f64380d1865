#pragma once

#include <QAbstractListModel>
#include <QDate>
#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>
#include <utility>

class DateRangePickerModel;

// The 42 days of the picker's month grid (six Monday-first weeks), with how
// each is drawn: selected, inside the range, in the month shown, after today,
// and the activity level of its clip count.
class DateGridModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the date-range picker.")
public:
    enum Role {
        DateRole = Qt::UserRole + 1,
        DayNumberRole,
        IsSelectedRole,
        IsInRangeRole,
        IsInMonthRole,
        IsFutureRole,
        LevelRole,  // 0 (no dot) to 3
        HelpRole,   // "5 items", empty without clips
        SpokenRole, // what a screen reader says: "Monday 5 May 2025, 5 items"
    };
    Q_ENUM(Role)

    explicit DateGridModel(DateRangePickerModel &picker);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The grid of another month (new days and counts).
    void rebuild();
    // The selection moved: only the flags change.
    void selectionChanged();
    // Clips came or went: the counts change.
    void countsChanged();

    QList<QDate> days() const { return m_days; }
    QList<int> counts() const { return m_counts; }
    int maxCount() const { return m_maxCount; }

private:
    void count();

    DateRangePickerModel &m_picker;
    QList<QDate> m_days;
    QList<int> m_counts;
    int m_maxCount = 0;
};

// The date-range picker of the history window's date filter: a range of
// whole days picked from quick ranges or from a month grid, kept apart from
// the filter until Apply writes it. A day is a QDate (a local calendar day);
// an invalid date is an open side. Days after today cannot be picked.
// Main thread only.
class DateRangePickerModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the history window.")
    // The range being edited.
    Q_PROPERTY(QDate tempStartDate READ tempStartDate NOTIFY rangeChanged)
    Q_PROPERTY(QDate tempEndDate READ tempEndDate NOTIFY rangeChanged)
    // A day of the month the grid shows.
    Q_PROPERTY(QDate currentMonth READ currentMonth NOTIFY currentMonthChanged)
    // "March 2024".
    Q_PROPERTY(QString monthTitle READ monthTitle NOTIFY currentMonthChanged)
    Q_PROPERTY(DateGridModel *days READ days CONSTANT)
    // "Mo" … "Su".
    Q_PROPERTY(QStringList weekdaySymbols READ weekdaySymbols CONSTANT)
    // "Any date", "Today", …, "Last month", in order.
    Q_PROPERTY(QStringList quickRanges READ quickRanges CONSTANT)
    // The quick range equal to the edited range, or empty.
    Q_PROPERTY(QString activeQuickRange READ activeQuickRange NOTIFY rangeChanged)
    // "3 Mar – 9 Mar 2024", "From 3 Mar 2024", "Any date".
    Q_PROPERTY(QString rangeTitle READ rangeTitle NOTIFY rangeChanged)
    // "7 days · 1,234 items", "Pick an end date", "All history · 12 items".
    Q_PROPERTY(QString rangeSubtitle READ rangeSubtitle NOTIFY rangeChanged)
    Q_PROPERTY(bool canApply READ canApply NOTIFY rangeChanged)
    Q_PROPERTY(bool canClear READ canClear NOTIFY rangeChanged)

public:
    enum class QuickRange { any, today, yesterday, last7, last30, thisMonth, lastMonth };

    struct Services {
        // The clips captured in a day range (invalid: open side).
        std::function<int(const QDate &, const QDate &)> itemCount;
        // Apply: the new filter, start first.
        std::function<void(const QDate &, const QDate &)> write;
        // Apply and Cancel close the picker.
        std::function<void()> dismiss;
    };

    explicit DateRangePickerModel(Services services, QObject *parent = nullptr);

    // The picker is shown over the filter in force: the edited range starts
    // from it and the grid shows its end's month (its start's, or today's).
    void open(const QDate &selectedStart, const QDate &selectedEnd);

    Q_INVOKABLE void applyQuickRange(const QString &name);
    Q_INVOKABLE void selectDate(const QDate &day);
    // A click on the grid's day at this position (0 to 41).
    Q_INVOKABLE void selectGridDay(int position);
    Q_INVOKABLE void changeMonth(int months);
    // The keys on the grid: the position of the day `days` away from the one
    // at `position`, the month shown following it; `position` itself when
    // that day is after today. The position the keys start from: the end of
    // the range, its start, else today (where the grid shows it).
    Q_INVOKABLE int moveInGrid(int position, int days);
    Q_INVOKABLE int gridFocusPosition() const;
    Q_INVOKABLE void clear();
    Q_INVOKABLE void cancel();
    Q_INVOKABLE void apply();
    // The counts may have changed (a reload of the history).
    void refreshCounts();

    static QString rawValue(QuickRange range);
    static const QList<QuickRange> &allQuickRanges();
    // First and last day of a quick range; nothing for "Any date".
    static std::optional<std::pair<QDate, QDate>> dates(QuickRange range, const QDate &today);
    // 0 without clips, else 1 to 3 by the share of the grid's busiest day.
    static int activityLevel(int count, int maxCount);
    // The first day the grid of a month shows (the Monday on or before the 1st).
    static QDate gridStart(const QDate &month);

    QDate tempStartDate() const { return m_tempStart; }
    QDate tempEndDate() const { return m_tempEnd; }
    QDate currentMonth() const { return m_currentMonth; }
    QString monthTitle() const;
    DateGridModel *days() { return &m_grid; }
    static QStringList weekdaySymbols();
    static QStringList quickRanges();
    QString activeQuickRange() const;
    QString rangeTitle() const;
    QString rangeSubtitle() const;
    bool canApply() const;
    bool canClear() const { return m_tempStart.isValid() || m_tempEnd.isValid(); }

    bool isDateSelected(const QDate &day) const;
    bool isDateInRange(const QDate &day) const;
    int itemCount(const QDate &from, const QDate &to) const;
    QDate today() const;

Q_SIGNALS:
    void rangeChanged();
    void currentMonthChanged();

private:
    void setRange(QDate start, QDate end);  // by value: callers pass the fields themselves
    void setCurrentMonth(const QDate &month);

    Services m_services;
    QDate m_selectedStart;
    QDate m_selectedEnd;
    QDate m_tempStart;
    QDate m_tempEnd;
    QDate m_currentMonth;
    DateGridModel m_grid;
};
