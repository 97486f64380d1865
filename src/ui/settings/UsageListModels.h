#pragma once

#include <QAbstractListModel>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>

// Rows of a bar list or a bar: roles `key` (a kind's raw value, or an
// application's name), `title`, `count`, `countText` (locale grouping),
// `bundleID` (applications; empty otherwise), `fraction` (the share of the
// bar the row fills, 0 to 1) and `muted` (drawn in the muted text colour, not
// a kind's colour: plain text on the storage bar).
class UsageBarListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the storage and statistics pages.")
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    enum Role {
        KeyRole = Qt::UserRole + 1,
        TitleRole,
        CountRole,
        CountTextRole,
        BundleIDRole,
        FractionRole,
        MutedRole,
    };

    struct Entry {
        QString key;
        QString title;
        qint64 count = 0;
        QString bundleID;
        double fraction = 0;
        bool muted = false;
        bool operator==(const Entry &) const = default;
    };

    explicit UsageBarListModel(QObject *parent = nullptr) : QAbstractListModel(parent) {}

    int count() const { return int(m_entries.size()); }
    const QList<Entry> &entries() const { return m_entries; }
    void setEntries(const QList<Entry> &entries);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void countChanged();

private:
    QList<Entry> m_entries;
};

// The seven days of the statistics chart, oldest first: roles `label`
// ("Today" or the short weekday name), `count`, `isToday` and `barHeight`
// (2 to 97 points).
class DailyCountListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the statistics page.")
public:
    enum Role { LabelRole = Qt::UserRole + 1, CountRole, IsTodayRole, BarHeightRole };

    struct Day {
        QDateTime start;
        qint64 count = 0;
        bool isToday = false;
        bool operator==(const Day &) const = default;
    };

    explicit DailyCountListModel(QObject *parent = nullptr) : QAbstractListModel(parent) {}

    const QList<Day> &days() const { return m_days; }
    void setDays(const QList<Day> &days);
    // "Today", else the abbreviated weekday name in the user's locale.
    static QString label(const Day &day);
    // max(97 × count ÷ peak, 2), with peak the busiest day's count (at least 1).
    static double barHeight(qint64 count, qint64 peak);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QList<Day> m_days;
    qint64 m_peak = 1;
};

namespace UsageText {
// An integer with the grouping separators of the user's locale.
QString grouped(qint64 n);
// The title of a content kind's raw value: "Text", "Links", "Images", "Code", "Files", "Colors".
QString kindTitle(const QString &kind);
} // namespace UsageText
