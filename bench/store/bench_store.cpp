// The clip store at history sizes of 10,000 and 100,000 clips of mixed kinds:
// saving one new clip, opening the store, loading the whole history newest
// first (time and memory), the look over the store at open, the trim to the
// item limit and the duplicate check.
#include <benchmark/benchmark.h>

#include "ClipboardItem.h"
#include "ModelContainer.h"
#include "ModelContext.h"
#include "PersistenceService.h"
#include "UserDefaults.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStandardPaths>

#include <SQLiteCpp/Database.h>

#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <fstream>
#include <map>
#include <string>

#ifndef QB_FETCH_ITERATIONS
#define QB_FETCH_ITERATIONS 3
#endif

namespace {

QString storePath(int clips)
{
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/bench");
    QDir().mkpath(dir);
    return dir + QStringLiteral("/store-%1.store").arg(clips);
}

// One clip of the usual mix: mostly text, then links, rich text, images,
// files and colours, with app names and sizes as captures produce them.
std::shared_ptr<ClipboardItem> makeClip(int i, QRandomGenerator &rng)
{
    static const char *apps[] = {"Firefox", "Text Editor", "Terminal", "Files", "Slack", "Code"};
    ClipboardItem::Values v;
    v.timestamp = QDateTime(QDate(2023, 1, 1), QTime(0, 0)).addSecs(qint64(i) * 60);
    v.sourceAppName = QString::fromLatin1(apps[rng.bounded(6)]);
    v.sourceAppBundleID = QStringLiteral("org.example.") + v.sourceAppName->toLower();
    const int kind = int(rng.bounded(100));
    QByteArray text;
    const int words = 5 + int(rng.bounded(120));
    for (int w = 0; w < words; ++w)
        text += QByteArray::number(rng.generate(), 36) + ' ';
    if (kind < 60) {
        v.type = ClipboardType::plainText;
        v.content = text;
    } else if (kind < 75) {
        v.type = ClipboardType::link;
        v.content = "https://example.com/" + QByteArray::number(i) + "?q=" + QByteArray::number(rng.generate(), 36);
        v.linkTitle = QStringLiteral("Page %1").arg(i);
    } else if (kind < 85) {
        v.type = ClipboardType::richText;
        v.content = "{\\rtf1\\ansi{\\fonttbl\\f0 Helvetica;}\\f0 " + text + "}";
    } else if (kind < 95) {
        v.type = ClipboardType::image;
        v.content = QByteArray(16000 + int(rng.bounded(48000)), char(i));
        v.ocrStatus = QStringLiteral("completed");
        v.imageTextContent = QString::fromLatin1(text.left(80));
        text = "Image";
    } else if (kind < 98) {
        v.type = ClipboardType::file;
        v.content = "/home/user/Documents/report-" + QByteArray::number(i) + ".pdf";
        v.sourceFileName = QStringLiteral("report-%1.pdf").arg(i);
        v.sourceFilePath = QString::fromLatin1(v.content);
        v.fileExtension = QStringLiteral("pdf");
    } else {
        v.type = ClipboardType::color;
        v.content = "#" + QByteArray::number(rng.bounded(0xFFFFFF), 16);
    }
    v.preview = QString::fromUtf8(v.type == ClipboardType::image ? text : v.content.left(200));
    v.size = v.content.size();
    if (i % 250 == 0)  // a rule's expiry, far ahead
        v.expiresAt = QDateTime(QDate(2100, 1, 1), QTime(0, 0));
    if (rng.bounded(50) == 0)
        v.isPinned = true;
    if (rng.bounded(5) == 0)
        v.tags = {QStringLiteral("work")};
    return std::make_shared<ClipboardItem>(v);
}

// Builds the store of `clips` clips once per run.
std::unique_ptr<ModelContainer> openStore(int clips)
{
    static std::map<int, bool> built;
    const QString path = storePath(clips);
    if (!built[clips]) {
        for (const QString &suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
            QFile::remove(path + suffix);
        auto container = ModelContainer::open(path, ModelContainer::quillboxSchema());
        ModelContext context(*container);
        QRandomGenerator rng(42);
        for (int i = 0; i < clips; ++i) {
            context.insert(makeClip(i, rng));
            if (i % 10000 == 9999)
                context.save();
        }
        context.save();
        built[clips] = true;
    }
    return ModelContainer::open(path, ModelContainer::quillboxSchema());
}

qint64 statusKilobytes(const char *field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string prefix(field);
    while (std::getline(status, line))
        if (line.rfind(prefix, 0) == 0)
            return std::stoll(line.substr(prefix.size()));
    return 0;
}

// Returns free heap pages to the system, then starts a new peak.
void resetPeak()
{
    malloc_trim(0);
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
}

qint64 heapBytesInUse() { return qint64(mallinfo2().uordblks); }

void BM_OpenStore(benchmark::State &state)
{
    openStore(int(state.range(0)));
    for (auto _ : state) {
        auto container = ModelContainer::open(storePath(int(state.range(0))), ModelContainer::quillboxSchema());
        benchmark::DoNotOptimize(container.get());
    }
}
BENCHMARK(BM_OpenStore)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The integrity check every open makes (PRAGMA quick_check on a connection of
// its own), with the store file in the page cache ("warm") and dropped from
// it before each check ("cold", as at the first launch after a restart).
void BM_QuickCheckAtOpen(benchmark::State &state)
{
    const int clips = int(state.range(0));
    const bool cold = state.range(1) != 0;
    openStore(clips).reset();
    const std::string path = QFile::encodeName(storePath(clips)).toStdString();
    for (auto _ : state) {
        if (cold) {
            state.PauseTiming();
            const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
            if (fd >= 0) {
                ::fdatasync(fd);
                ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
                ::close(fd);
            }
            state.ResumeTiming();
        }
        SQLite::Database db(path, SQLite::OPEN_READONLY);
        if (db.execAndGet("PRAGMA quick_check(1)").getString() != "ok")
            state.SkipWithError("the store is damaged");
    }
    state.counters["store_MB"] = double(QFileInfo(storePath(clips)).size()) / 1048576.0;
}
BENCHMARK(BM_QuickCheckAtOpen)
    ->ArgNames({"clips", "cold"})
    ->ArgsProduct({{10000, 100000}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

void BM_FetchAllNewestFirst(benchmark::State &state)
{
    auto container = openStore(int(state.range(0)));
    double peakDeltaKB = 0;
    double heldBytes = 0;
    qsizetype fetched = 0;
    std::unique_ptr<ModelContext> context;
    QList<ClipboardItemPtr> all;
    for (auto _ : state) {
        state.PauseTiming();
        all.clear();
        context.reset();
        resetPeak();
        const qint64 rssBefore = statusKilobytes("VmRSS:");
        const qint64 heapBefore = heapBytesInUse();
        state.ResumeTiming();
        context = std::make_unique<ModelContext>(*container);
        all = PersistenceService(*context).fetchAllItems();
        state.PauseTiming();
        fetched = all.size();
        heldBytes = double(heapBytesInUse() - heapBefore);
        peakDeltaKB = double(statusKilobytes("VmHWM:") - rssBefore);
        state.ResumeTiming();
    }
    state.counters["clips"] = double(fetched);
    state.counters["held_MB"] = heldBytes / 1048576.0;
    state.counters["peak_MB"] = peakDeltaKB / 1024.0;
    state.counters["bytes_per_clip"] = fetched ? heldBytes / double(fetched) : 0;
}
BENCHMARK(BM_FetchAllNewestFirst)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(QB_FETCH_ITERATIONS);

void BM_TrimToItemLimit(benchmark::State &state)
{
    const int clips = int(state.range(0));
    auto container = openStore(clips);
    QRandomGenerator rng(9);
    int i = clips + 1000000;
    ModelContext context(*container);
    PersistenceService service(context);
    FetchDescriptor<ClipboardItem> unpinned;
    unpinned.predicate = ClipboardItem::Fields::isPinned == false;
    UserDefaults::standard().set(QStringLiteral("maxItems"), context.fetchCount(unpinned));
    for (auto _ : state) {
        // One new clip over the limit, as after each capture.
        state.PauseTiming();
        auto clip = makeClip(++i, rng);
        clip->setIsPinned(false);
        context.insert(clip);
        context.save();
        state.ResumeTiming();
        service.cleanupOldItems();
    }
    UserDefaults::standard().remove(QStringLiteral("maxItems"));
}
BENCHMARK(BM_TrimToItemLimit)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_DuplicateCandidates(benchmark::State &state)
{
    auto container = openStore(int(state.range(0)));
    for (auto _ : state) {
        ModelContext context(*container);
        const auto candidates =
            PersistenceService(context).fetchRecentDuplicateCandidates(QStringLiteral("plainText"), 100);
        for (const auto &c : candidates)
            benchmark::DoNotOptimize(c->content().size());
    }
}
BENCHMARK(BM_DuplicateCandidates)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The expiry sweep's query when nothing has expired, as on most minutes;
// and how much of the store file the first sweep after opening pulls into
// memory.
void BM_ExpirySweepQuery(benchmark::State &state)
{
    const int clips = int(state.range(0));
    openStore(clips);
    const QDateTime now = QDateTime::currentDateTime();
    FetchDescriptor<ClipboardItem> expired;
    expired.predicate = ClipboardItem::Fields::expiresAt.isNotNull() && ClipboardItem::Fields::expiresAt < now;

    auto fresh = ModelContainer::open(storePath(clips), ModelContainer::quillboxSchema());
    resetPeak();
    const qint64 rssBefore = statusKilobytes("VmRSS:");
    {
        ModelContext context(*fresh);
        benchmark::DoNotOptimize(context.fetch(expired).size());
    }
    const double firstSweepKB = double(statusKilobytes("VmRSS:") - rssBefore);
    fresh.reset();

    auto container = ModelContainer::open(storePath(clips), ModelContainer::quillboxSchema());
    ModelContext context(*container);
    for (auto _ : state)
        benchmark::DoNotOptimize(context.fetch(expired).size());
    state.counters["first_sweep_rss_MB"] = firstSweepKB / 1024.0;
}
BENCHMARK(BM_ExpirySweepQuery)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// The look for images whose reading a quit cut short, made once after each
// launch: when there are none, as nearly always.
void BM_InterruptedRecognitionQuery(benchmark::State &state)
{
    const int clips = int(state.range(0));
    openStore(clips);
    using F = ClipboardItem::Fields;
    FetchDescriptor<ClipboardItem> interrupted;
    interrupted.predicate = F::type == ClipboardTypes::rawValue(ClipboardType::image)
                            && F::ocrStatus == ClipboardItem::rawValue(ClipboardItem::OCRStatus::processing);
    auto container = ModelContainer::open(storePath(clips), ModelContainer::quillboxSchema());
    for (auto _ : state) {
        ModelContext context(*container);
        benchmark::DoNotOptimize(context.fetch(interrupted).size());
    }
}
BENCHMARK(BM_InterruptedRecognitionQuery)->Arg(10000)->Arg(100000)->Arg(300000)->Unit(benchmark::kMillisecond);

void BM_InsertAndSaveOneClip(benchmark::State &state)
{
    auto container = openStore(int(state.range(0)));
    QRandomGenerator rng(7);
    int i = int(state.range(0));
    for (auto _ : state) {
        ModelContext context(*container);
        context.insert(makeClip(++i, rng));
        context.save();
    }
}
BENCHMARK(BM_InsertAndSaveOneClip)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(300);

} // namespace
