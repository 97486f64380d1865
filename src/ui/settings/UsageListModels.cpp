#include "UsageListModels.h"

#include <QLocale>

#include <algorithm>

void UsageBarListModel::setEntries(const QList<Entry> &entries)
{
    if (entries == m_entries)
        return;
    const bool countChanges = entries.size() != m_entries.size();
    beginResetModel();
    m_entries = entries;
    endResetModel();
    if (countChanges)
        Q_EMIT countChanged();
}

int UsageBarListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_entries.size());
}

QVariant UsageBarListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Entry &e = m_entries.at(index.row());
    switch (role) {
    case KeyRole:
        return e.key;
    case TitleRole:
    case Qt::DisplayRole:
        return e.title;
    case CountRole:
        return e.count;
    case CountTextRole:
        return UsageText::grouped(e.count);
    case BundleIDRole:
        return e.bundleID;
    case FractionRole:
        return e.fraction;
    case MutedRole:
        return e.muted;
    default:
        return {};
    }
}

QHash<int, QByteArray> UsageBarListModel::roleNames() const
{
    return {{KeyRole, "key"},           {TitleRole, "title"},       {CountRole, "count"},
            {CountTextRole, "countText"}, {BundleIDRole, "bundleID"}, {FractionRole, "fraction"},
            {MutedRole, "muted"}};
}

void DailyCountListModel::setDays(const QList<Day> &days)
{
    qint64 peak = 1;
    for (const Day &d : days)
        peak = std::max(peak, d.count);
    // Labels depend on the date as well as the counts: reset also when only
    // the days moved on.
    if (days == m_days)
        return;
    beginResetModel();
    m_days = days;
    m_peak = peak;
    endResetModel();
}

QString DailyCountListModel::label(const Day &day)
{
    if (day.isToday)
        return QStringLiteral("Today");
    return QLocale().toString(day.start.date(), QStringLiteral("ddd"));
}

double DailyCountListModel::barHeight(qint64 count, qint64 peak)
{
    return std::max(97.0 * double(count) / double(std::max<qint64>(peak, 1)), 2.0);
}

int DailyCountListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_days.size());
}

QVariant DailyCountListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Day &d = m_days.at(index.row());
    switch (role) {
    case LabelRole:
    case Qt::DisplayRole:
        return label(d);
    case CountRole:
        return d.count;
    case IsTodayRole:
        return d.isToday;
    case BarHeightRole:
        return barHeight(d.count, m_peak);
    default:
        return {};
    }
}

QHash<int, QByteArray> DailyCountListModel::roleNames() const
{
    return {{LabelRole, "label"}, {CountRole, "count"}, {IsTodayRole, "isToday"}, {BarHeightRole, "barHeight"}};
}

QString UsageText::grouped(qint64 n) { return QLocale().toString(n); }

QString UsageText::kindTitle(const QString &kind)
{
    static const QHash<QString, QString> titles{
        {QStringLiteral("text"), QStringLiteral("Text")},   {QStringLiteral("link"), QStringLiteral("Links")},
        {QStringLiteral("image"), QStringLiteral("Images")}, {QStringLiteral("code"), QStringLiteral("Code")},
        {QStringLiteral("file"), QStringLiteral("Files")},   {QStringLiteral("color"), QStringLiteral("Colors")}};
    return titles.value(kind, kind);
}
