#include "HistoryStatistics.h"

#include "store/ClipboardItem.h"
#include "store/ClipboardType.h"
#include "CodeDetector.h"
#include "SearchThreads.h"
#include "store/StoreReader.h"

#include <QHash>
#include <QMutex>

#include <algorithm>
#include <vector>

namespace {

struct Memo {
    size_t fingerprint = 0;
    bool code = false;
};

// Whether each text clip holds code, by store file and row, shared by every
// computation.
QMutex memoMutex;
QHash<QString, QHash<qint64, Memo>> &memos()
{
    static QHash<QString, QHash<qint64, Memo>> m;
    return m;
}

// A stored clip's content changes only with its timestamp (an edit moves
// the clip to the top), and a row used again by a new clip has another one.
size_t fingerprint(const StoreReader::TextClipRow &row)
{
    return qHashMulti(0, row.timestampMs);
}

std::optional<bool> codeWithoutContent(const StoreReader::TextClipRow &row, const StoreReader::TextClip &clip,
                                       ClipboardType type)
{
    if (type != ClipboardType::plainText && type != ClipboardType::richText)
        return false;
    if (clip.fileExtension && CodeDetector::detectFromExtension(*clip.fileExtension))
        return true;
    if (clip.sourceFileName && CodeDetector::detectFromFilename(*clip.sourceFileName))
        return true;
    Q_UNUSED(row);
    if (clip.size > CodeDetector::maxContentBytes)
        return !clip.preview.isEmpty() && CodeDetector::detectFromContent(clip.preview).has_value();
    return std::nullopt;
}

// How many text clips hold code, reading content only for those whose
// language is neither stored nor remembered.
qint64 countCode(StoreReader &reader, const QString &storePath)
{
    struct Pending {
        qint64 row;
        size_t fingerprint;
        ClipboardType type;
    };
    // Most clips had their language guessed at capture.
    qint64 code = reader.countGuessedText().code;
    QList<Pending> pending;
    QList<std::pair<qint64, qsizetype>> rows;
    // The memo afterwards: the clips stored now, so deleted ones go.
    QHash<qint64, Memo> fresh;
    {
        QMutexLocker lock(&memoMutex);
        const QHash<qint64, Memo> &known = memos()[storePath];
        fresh.reserve(known.size());
        reader.forEachTextClip(
            [&](const StoreReader::TextClipRow &row) {
                const size_t fp = fingerprint(row);
                if (const auto it = known.constFind(row.row); it != known.cend() && it->fingerprint == fp) {
                    code += it->code;
                    fresh.insert(row.row, *it);
                    return false;
                }
                return true;
            },
            [&](const StoreReader::TextClipRow &row, const StoreReader::TextClip &clip) {
                const size_t fp = fingerprint(row);
                const ClipboardType type = ClipboardTypes::fromRawValue(clip.type).value_or(ClipboardType::plainText);
                if (const std::optional<bool> answer = codeWithoutContent(row, clip, type)) {
                    code += *answer;
                    fresh.insert(row.row, {fp, *answer});
                    return;
                }
                rows.append({row.row, pending.size()});
                pending.append({row.row, fp, type});
            });
    }
    // Contents are read a chunk at a time and guessed on every core.
    std::vector<char> answers(size_t(pending.size()), 0);
    constexpr qsizetype chunk = 4096;
    for (qsizetype from = 0; from < rows.size(); from += chunk) {
        struct Text {
            qsizetype index;
            QByteArray bytes;
        };
        std::vector<Text> texts;
        texts.reserve(size_t(std::min(chunk, rows.size() - from)));
        reader.readLazyBatch(ClipboardItem::schema(), ClipboardItem::Content, rows.mid(from, chunk),
                             [&](qsizetype index, QByteArrayView bytes) {
                                 texts.push_back({index, bytes.toByteArray()});
                             });
        // The calling thread takes part: the count itself runs on a pool
        // thread, and a map waiting for a free thread of the same pool would
        // wait for ever once every thread counts (two on a two-core machine).
        SearchThreads::forEachPiece(qsizetype(texts.size()), [&](qsizetype piece) {
            const Text &t = texts[size_t(piece)];
            const std::optional<QString> text = ClipboardItem::contentAsString(pending[t.index].type, t.bytes);
            answers[size_t(t.index)] = text && CodeDetector::detectFromContent(*text).has_value();
        });
    }
    for (qsizetype i = 0; i < pending.size(); ++i) {
        code += answers[size_t(i)];
        fresh.insert(pending[i].row, {pending[i].fingerprint, answers[size_t(i)] != 0});
    }
    QMutexLocker lock(&memoMutex);
    memos()[storePath] = std::move(fresh);
    return code;
}

HistoryStatistics::KindCounts kindCounts(StoreReader &reader, const QString &storePath)
{
    using HistoryStatistics::KindCounts;
    namespace K = HistoryStatistics;
    KindCounts out;
    qint64 textual = 0;
    for (const auto &[type, count] : reader.countClipsByType()) {
        out.total += count;
        switch (ClipboardTypes::fromRawValue(type).value_or(ClipboardType::plainText)) {
        case ClipboardType::image: out.byKind[K::image] += count; break;
        case ClipboardType::file: out.byKind[K::file] += count; break;
        case ClipboardType::color: out.byKind[K::color] += count; break;
        case ClipboardType::link: out.byKind[K::link] += count; break;
        case ClipboardType::plainText:
        case ClipboardType::richText: textual += count; break;
        }
    }
    const qint64 code = textual > 0 ? std::min(countCode(reader, storePath), textual) : 0;
    out.byKind[K::code] = code;
    out.byKind[K::text] = textual - code;
    return out;
}

} // namespace

QDate HistoryStatistics::startOfWeek(const QDate &day, Qt::DayOfWeek firstDay)
{
    return day.addDays(-((day.dayOfWeek() - int(firstDay) + 7) % 7));
}

HistoryStatistics::Figures HistoryStatistics::compute(const QString &storePath, const QDateTime &now,
                                                      Qt::DayOfWeek firstDay)
{
    StoreReader reader(storePath);
    Figures out;
    const QDate today = now.date();
    out.today = reader.countClips(today.startOfDay());
    const QDateTime weekStart = startOfWeek(today, firstDay).startOfDay();
    out.thisWeek = reader.countClips(weekStart.isValid() ? weekStart : now);
    for (int i = 0; i < 7; ++i) {
        const QDate day = today.addDays(i - 6);
        out.days[size_t(i)] = {day.startOfDay(), reader.countClips(day.startOfDay(), day.addDays(1).startOfDay()),
                               i == 6};
    }

    // One group per stored name; a clip without one counts under "Unknown",
    // like a clip stored with that name.
    QList<AppCount> apps;
    for (const StoreReader::SourceAppCount &group : reader.countClipsBySourceApp()) {
        const QString name = group.name.value_or(QStringLiteral("Unknown"));
        auto it = std::find_if(apps.begin(), apps.end(), [&](const AppCount &a) { return a.name == name; });
        if (it == apps.end()) {
            apps.append({name, group.bundleID, group.count});
            continue;
        }
        it->count += group.count;
        if (!it->bundleID || (group.bundleID && *group.bundleID < *it->bundleID))
            it->bundleID = group.bundleID ? group.bundleID : it->bundleID;
    }
    // Largest first; equal counts by name, so the order is the same every time.
    std::sort(apps.begin(), apps.end(), [](const AppCount &a, const AppCount &b) {
        return a.count != b.count ? a.count > b.count : a.name < b.name;
    });
    out.apps = apps.mid(0, 5);

    const KindCounts kinds = kindCounts(reader, storePath);
    out.total = kinds.total;
    out.byKind = kinds.byKind;
    return out;
}

HistoryStatistics::KindCounts HistoryStatistics::countKinds(const QString &storePath)
{
    StoreReader reader(storePath);
    return kindCounts(reader, storePath);
}

void HistoryStatistics::forgetLanguages()
{
    QMutexLocker lock(&memoMutex);
    memos().clear();
}
