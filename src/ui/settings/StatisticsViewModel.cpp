#include "StatisticsViewModel.h"

#include "BackgroundRefresh.h"
#include "platform/base/Diagnostics.h"
#include "store/ModelContainer.h"
#include "store/StoreError.h"

#include <QLocale>

#include <algorithm>

StatisticsViewModel::StatisticsViewModel(ModelContainer *container, QObject *parent)
    : QObject(parent),
      m_clock([] { return QDateTime::currentDateTime(); }),
      m_firstDay(QLocale().firstDayOfWeek()),
      m_days(new DailyCountListModel(this)),
      m_apps(new UsageBarListModel(this)),
      m_kinds(new UsageBarListModel(this))
{
    const QString path = container ? container->path() : QString();
    m_refresh = new BackgroundRefresh(container, [this, path]() -> std::function<void()> {
        // The clock answers on the worker (tests set it before the first refresh).
        const QDateTime now = m_clock();
        const Qt::DayOfWeek firstDay = m_firstDay;
        if (path.isEmpty())
            return [this, now] {
                HistoryStatistics::Figures empty;
                for (int i = 0; i < 7; ++i)
                    empty.days[size_t(i)] = {now.date().addDays(i - 6).startOfDay(), 0, i == 6};
                apply(empty);
            };
        try {
            const HistoryStatistics::Figures figures = HistoryStatistics::compute(path, now, firstDay);
            return [this, figures] { apply(figures); };
        } catch (const StoreError &error) {
            Diagnostics::print(QStringLiteral("❌ Failed to read the statistics: ") + error.description());
            return {};
        }
    }, this);
}

// The figures' work reads this object: it ends first.
StatisticsViewModel::~StatisticsViewModel() { delete m_refresh; }

QList<UsageBarListModel::Entry> StatisticsViewModel::appEntries(const QList<HistoryStatistics::AppCount> &apps)
{
    qint64 peak = 1;
    for (const auto &a : apps)
        peak = std::max(peak, a.count);
    QList<UsageBarListModel::Entry> out;
    for (const auto &a : apps.mid(0, 5))
        out.append({a.name, a.name, a.count, a.bundleID.value_or(QString()), double(a.count) / double(peak)});
    return out;
}

QList<UsageBarListModel::Entry>
StatisticsViewModel::kindEntries(const std::array<qint64, HistoryStatistics::kindCount> &byKind)
{
    static const char *const raw[] = {"text", "link", "image", "code", "file", "color"};
    QList<UsageBarListModel::Entry> out;
    for (int k = 0; k < HistoryStatistics::kindCount; ++k)
        if (byKind[size_t(k)] > 0) {
            const QString key = QString::fromLatin1(raw[k]);
            out.append({key, UsageText::kindTitle(key), byKind[size_t(k)], QString(), 0});
        }
    // Largest first; equal counts keep the kinds' own order.
    std::stable_sort(out.begin(), out.end(), [](const auto &a, const auto &b) { return a.count > b.count; });
    out = out.mid(0, 5);
    qint64 peak = 1;
    for (const auto &e : out)
        peak = std::max(peak, e.count);
    for (auto &e : out)
        e.fraction = double(e.count) / double(peak);
    return out;
}

QString StatisticsViewModel::totalText() const { return UsageText::grouped(m_figures.total); }

QString StatisticsViewModel::todayText() const { return UsageText::grouped(m_figures.today); }

QString StatisticsViewModel::weekText() const { return UsageText::grouped(m_figures.thisWeek); }

void StatisticsViewModel::refresh() { m_refresh->refresh(); }

bool StatisticsViewModel::active() const { return m_refresh->active(); }

void StatisticsViewModel::setActive(bool active)
{
    if (active == m_refresh->active())
        return;
    m_refresh->setActive(active);
    Q_EMIT activeChanged();
}

void StatisticsViewModel::apply(const HistoryStatistics::Figures &figures)
{
    m_figures = figures;
    QList<DailyCountListModel::Day> days;
    for (const auto &d : figures.days)
        days.append({d.start, d.count, d.isToday});
    m_days->setDays(days);
    m_apps->setEntries(appEntries(figures.apps));
    m_kinds->setEntries(kindEntries(figures.byKind));
    Q_EMIT figuresChanged();
    if (!m_loaded) {
        m_loaded = true;
        Q_EMIT loadingChanged();
    }
}
