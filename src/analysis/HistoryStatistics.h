#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include <array>
#include <optional>

// Figures of the stored history for the statistics and storage pages, worked
// out from aggregate queries through a read-only connection of its own, so
// they can be computed off the main thread while the program goes on
// writing. The language guessed at capture is stored with the clip; only text
// clips without one (imported, edited, or older than the stored guess) have
// their content read (at most 8 KB each, as the language guess reads it),
// and that answer is remembered per clip until its timestamp changes.
namespace HistoryStatistics {

// The display kinds, in the order of QBContentKind.
enum Kind { text, link, image, code, file, color, kindCount };

struct DayCount {
    QDateTime start;  // the first instant of the day
    qint64 count = 0;
    bool isToday = false;
};

struct AppCount {
    QString name;                     // "Unknown" for clips without one
    std::optional<QString> bundleID;  // a bundle id stored with the group's clips
    qint64 count = 0;
};

struct KindCounts {
    qint64 total = 0;
    std::array<qint64, kindCount> byKind{};
};

struct Figures {
    qint64 total = 0;
    qint64 today = 0;     // clips at or after the start of today (no upper bound)
    qint64 thisWeek = 0;  // clips at or after the start of the current week
    std::array<DayCount, 7> days;  // oldest first, the last one today
    QList<AppCount> apps;          // largest count first, at most five
    std::array<qint64, kindCount> byKind{};
};

// The start of the week holding `day`, whose weeks begin on `firstDay`.
QDate startOfWeek(const QDate &day, Qt::DayOfWeek firstDay);

// Every figure of the store at `storePath`, as of `now` (local time), with
// weeks starting on `firstDay`. Throws StoreError when the store cannot be read.
Figures compute(const QString &storePath, const QDateTime &now, Qt::DayOfWeek firstDay);
// The number of clips of each kind. Throws StoreError.
KindCounts countKinds(const QString &storePath);
// Forgets which text clips without a stored language hold code (benchmarks:
// the first computation).
void forgetLanguages();

} // namespace HistoryStatistics
