#pragma once

#include "analysis/HistoryStatistics.h"
#include "UsageListModels.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <functional>

class BackgroundRefresh;
class ModelContainer;

// The Statistics page: the clips in history, of today and of this week, the
// last seven days, the top source applications and content kinds. Counted by
// the store on a worker thread when the page is shown and after every save.
class StatisticsViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the settings window.")
    Q_PROPERTY(QString totalText READ totalText NOTIFY figuresChanged)
    Q_PROPERTY(QString todayText READ todayText NOTIFY figuresChanged)
    Q_PROPERTY(QString weekText READ weekText NOTIFY figuresChanged)
    Q_PROPERTY(DailyCountListModel *days READ days CONSTANT)
    // At most five rows each, largest first; `fraction` is count ÷ the largest count.
    Q_PROPERTY(UsageBarListModel *apps READ apps CONSTANT)
    Q_PROPERTY(UsageBarListModel *kinds READ kinds CONSTANT)
    // True until the first figures are in.
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    // The page is shown: counted now and after every save.
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)

public:
    using Clock = std::function<QDateTime()>;

    explicit StatisticsViewModel(ModelContainer *container, QObject *parent = nullptr);
    ~StatisticsViewModel() override;

    // Tests: the present moment and the first day of the week.
    void setClock(Clock clock) { m_clock = std::move(clock); }
    void setFirstDayOfWeek(Qt::DayOfWeek day) { m_firstDay = day; }

    // The rows of the two bar lists.
    static QList<UsageBarListModel::Entry> appEntries(const QList<HistoryStatistics::AppCount> &apps);
    static QList<UsageBarListModel::Entry> kindEntries(const std::array<qint64, HistoryStatistics::kindCount> &byKind);

    const HistoryStatistics::Figures &figures() const { return m_figures; }
    QString totalText() const;
    QString todayText() const;
    QString weekText() const;
    DailyCountListModel *days() const { return m_days; }
    UsageBarListModel *apps() const { return m_apps; }
    UsageBarListModel *kinds() const { return m_kinds; }
    bool loading() const { return !m_loaded; }

    // Counts afresh (the page calls it each time it is shown).
    Q_INVOKABLE void refresh();
    bool active() const;
    void setActive(bool active);

Q_SIGNALS:
    void activeChanged();
    void figuresChanged();
    void loadingChanged();

private:
    void apply(const HistoryStatistics::Figures &figures);

    BackgroundRefresh *m_refresh;
    Clock m_clock;
    Qt::DayOfWeek m_firstDay;
    HistoryStatistics::Figures m_figures;
    DailyCountListModel *m_days;
    UsageBarListModel *m_apps;
    UsageBarListModel *m_kinds;
    bool m_loaded = false;
};
