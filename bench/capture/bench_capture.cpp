// From a change of the clipboard to the stored clip, over histories of 10,000
// and 100,000 clips:
// - BM_CopyToStored: the check that finds a new change count, until the clip
//   is stored, for a small text, a 500,000-byte text and a 4K screen shot;
// - BM_ScreenshotMainThread: the time a 4K screen shot keeps the main thread
//   busy on its way to the store (the thread's processor time);
// - BM_RichTextMainThread: the time a 50 MB RTF copy, and a plain copy made
//   right after it, keep the main thread busy until both are stored;
// - BM_HtmlMainThread: the time a copied HTML table of 3.8 MB to 50 MB (as a
//   browser or a spreadsheet copies it, with or without its plain text)
//   keeps the main thread busy until it is stored, and the growth of the
//   process's peak memory meanwhile (peak_mb);
// - BM_CopyToStoredOverX: a 20-byte text copied in another X client until it
//   is stored, on a real X display (run under tests/support/with-xvfb), with
//   the median and the 95th percentile;
// - BM_ScreenshotOverX: the same for a 4K screen shot offered as PNG;
// - BM_SaveWithExpiryWatch: one small clip saved, with the expiry manager
//   waiting on the store (it looks the earliest expiry up after each save)
//   and without.
#include <benchmark/benchmark.h>

#include "BenchHistory.h"
#include "XClipboardOwner.h"

#include "ClipboardMonitor.h"
#include "ExpiryManager.h"
#include "Heaps.h"
#include "Fakes.h"
#include "ModelContainer.h"
#include "ModelContext.h"
#include "UserDefaults.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QEventLoop>
#include <QGuiApplication>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <map>

#include <time.h>

namespace {

using benchhistory::pngOf;

// A store holding `size` clips of mixed kinds, made once per size.
ModelContainer &history(qint64 size)
{
    struct Store {
        QTemporaryDir dir;
        std::unique_ptr<ModelContainer> container;
    };
    static std::map<qint64, std::unique_ptr<Store>> stores;
    auto &slot = stores[size];
    if (slot)
        return *slot->container;
    slot = std::make_unique<Store>();
    slot->container = ModelContainer::open(slot->dir.path() + QStringLiteral("/Quillbox.store"),
                                           ModelContainer::quillboxSchema());
    benchhistory::fill(*slot->container, size);
    return *slot->container;
}

QImage screenshot()
{
    QImage shot(3840, 2160, QImage::Format_RGB32);
    for (int y = 0; y < shot.height(); ++y) {
        auto *line = reinterpret_cast<quint32 *>(shot.scanLine(y));
        for (int x = 0; x < shot.width(); ++x)
            line[x] = 0xff000000u | (quint32(x * 255 / 3840) << 16) | (quint32(y * 255 / 2160) << 8)
                      | quint32((x ^ y) & 0x3f);
    }
    QPainter p(&shot);
    for (int i = 0; i < 40; ++i) {
        const QRect panel(60 + (i % 8) * 470, 60 + (i / 8) * 420, 440, 380);
        p.fillRect(panel, QColor::fromHsv((i * 37) % 360, 60, 240));
        for (int l = 0; l < 14; ++l)
            p.drawText(panel.adjusted(12, 12 + l * 26, -12, 0), QStringLiteral("Line %1 of panel %2").arg(l).arg(i));
    }
    return shot;
}

enum Kind { SmallText, LargeText, Screenshot };

// The platform services a capture calls, faked but for what is given.
struct Services {
    FakePasteboard pasteboard;
    FakeWorkspace workspace;
    FakeAnalyticsClient analytics;
    FakeNotifier notifier;
    FakeSoundPlayer sound;
    std::optional<ScopedService<Pasteboard>> pb;
    ScopedService<Workspace> ws{&workspace};
    ScopedService<AnalyticsClient> an{&analytics};
    ScopedService<Notifier> nt{&notifier};
    ScopedService<SoundPlayer> sp{&sound};

    explicit Services(bool fakePasteboard = true)
    {
        UserDefaults::standard().clear();
        if (fakePasteboard)
            pb.emplace(&pasteboard);
        QImage icon(64, 64, QImage::Format_ARGB32);
        icon.fill(Qt::darkCyan);
        workspace.icons.insert(QStringLiteral("org.example.Editor"), icon);
        workspace.setFront(RunningApp{QStringLiteral("org.example.Editor"), QStringLiteral("Editor"), 1, 1, true});
    }
};

// Recognition and link previews would run in the background and compete for the processor.
void withoutBackgroundTasks(ClipboardMonitor &monitor)
{
    monitor.taskServices.recognize = [](const QImage &, OCRService::RecognitionLevel, QObject *, OCRService::Completion) {};
    monitor.taskServices.fetchPreview = [](const QString &, QObject *, LinkPreviewFetcher::Completion) {};
}

// Runs the event loop until the monitor stores or counts up a clip.
bool waitForCapture(ClipboardMonitor &monitor, int timeoutMs = 20000)
{
    QEventLoop loop;
    bool captured = false;
    const auto connection = QObject::connect(&monitor, &ClipboardMonitor::latestItemChanged, &loop, [&] {
        captured = true;
        loop.quit();  // one turn later: the clip is saved by then
    }, Qt::QueuedConnection);
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    loop.exec();
    QObject::disconnect(connection);
    return captured;
}

double threadSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

QByteArray screenshotPng(qint64 serial)
{
    static QImage shot = screenshot();
    shot.setPixel(int(serial % 3840), 0, 0xff000000u | quint32(serial));  // a new picture each time
    return pngOf(shot);
}

void BM_CopyToStored(benchmark::State &state)
{
    const Kind kind = Kind(state.range(0));
    ModelContainer &container = history(state.range(1));
    Services services;
    FakePasteboard &pasteboard = services.pasteboard;
    ClipboardMonitor monitor(container);
    withoutBackgroundTasks(monitor);

    const QByteArray large = QByteArray(500000 - 16, 'x');
    qint64 serial = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QList<Pasteboard::Entry> entries;
        ++serial;
        if (kind == SmallText) {
            entries = {{PasteboardType::utf8String, QByteArray("Copied words number ") + QByteArray::number(serial)}};
        } else if (kind == LargeText) {
            entries = {{PasteboardType::utf8String, QByteArray::number(serial).rightJustified(16, '0') + large}};
        } else {
            entries = {{PasteboardType::png, screenshotPng(serial)}};
        }
        pasteboard.setContents(entries);
        state.ResumeTiming();
        monitor.checkClipboard();
        if (monitor.isCapturing() && !waitForCapture(monitor))
            state.SkipWithError("the image was not stored");
    }
    if (monitor.latestItem() == nullptr)
        state.SkipWithError("nothing was stored");
}
BENCHMARK(BM_CopyToStored)
    ->ArgNames({"kind", "history"})
    ->Args({SmallText, 10000})
    ->Args({SmallText, 100000})
    ->Args({LargeText, 10000})
    ->Args({LargeText, 100000})
    ->Args({Screenshot, 10000})
    ->Args({Screenshot, 100000})
    ->Unit(benchmark::kMillisecond);

// For each iteration: `prepare` (not timed), then `copy` and the event loop
// until the copies are stored. The iteration's time is the main thread's
// processor time; the wall time to the store is a counter.
template <typename Prepare, typename Copy>
void measureMainThread(benchmark::State &state, ClipboardMonitor &monitor, Prepare prepare, Copy copy)
{
    double wallSeconds = 0;
    for (auto _ : state) {
        prepare();
        QElapsedTimer wall;
        wall.start();
        const double before = threadSeconds();
        copy();
        while (monitor.isCapturing()) {
            if (!waitForCapture(monitor)) {
                state.SkipWithError("a copy was not stored");
                break;
            }
        }
        state.SetIterationTime(threadSeconds() - before);
        wallSeconds += wall.nsecsElapsed() / 1e9;
    }
    state.counters["to_stored_ms"] = benchmark::Counter(wallSeconds * 1000 / double(state.iterations()));
}

void BM_ScreenshotMainThread(benchmark::State &state)
{
    ModelContainer &container = history(state.range(0));
    Services services;
    ClipboardMonitor monitor(container);
    withoutBackgroundTasks(monitor);
    qint64 serial = 0;
    measureMainThread(
        state, monitor,
        [&] { services.pasteboard.setContents({{PasteboardType::png, screenshotPng(++serial)}}); },
        [&] { monitor.checkClipboard(); });
}
BENCHMARK(BM_ScreenshotMainThread)
    ->ArgNames({"history"})
    ->Arg(10000)
    ->Arg(100000)
    ->UseManualTime()
    ->Iterations(8)
    ->Unit(benchmark::kMillisecond);

// A word processor's long document of about 50 MB, new each time.
QByteArray longDocument(qint64 serial)
{
    static const QByteArray body = [] {
        const QByteArray paragraph = "The figures for this quarter are {\\b better} than last year's.\\par\n";
        QByteArray out;
        out.reserve(50 * 1000 * 1000);
        while (out.size() + paragraph.size() < 50 * 1000 * 1000 - 100)
            out += paragraph;
        return out;
    }();
    return "{\\rtf1\\ansi{\\fonttbl\\f0 Helvetica;}\\f0\\pard Report " + QByteArray::number(serial) + "\\par\n" + body + "}";
}

void BM_RichTextMainThread(benchmark::State &state)
{
    ModelContainer &container = history(state.range(0));
    Services services;
    ClipboardMonitor monitor(container);
    withoutBackgroundTasks(monitor);
    qint64 serial = 0;
    QByteArray document;
    measureMainThread(
        state, monitor, [&] { document = longDocument(++serial); },
        [&] {
            services.pasteboard.setContents({{PasteboardType::rtf, document}});
            monitor.checkClipboard();
            services.pasteboard.setContents(
                {{PasteboardType::utf8String, "Copied right after " + QByteArray::number(serial)}});
            monitor.checkClipboard();
        });
}
BENCHMARK(BM_RichTextMainThread)
    ->ArgNames({"history"})
    ->Arg(10000)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

// A table of `bytes` bytes of HTML, and its text as a spreadsheet offers it
// (cells apart by tabs, rows by line ends); new each time.
QPair<QByteArray, QByteArray> htmlTable(qint64 bytes, qint64 serial)
{
    QByteArray html = "<html><head><meta charset=\"utf-8\"><style>td{border:1px solid}</style></head><body><table>";
    QByteArray text;
    html.reserve(bytes + 200);
    text.reserve(bytes / 3);
    for (qint64 row = 0; html.size() < bytes - 100; ++row) {
        html += "<tr>";
        for (int col = 0; col < 6; ++col) {
            const QByteArray cell = "R" + QByteArray::number(row) + "C" + QByteArray::number(col) + " " + QByteArray::number(serial);
            html += "<td class=\"c\">" + cell + "</td>";
            text += cell + (col < 5 ? "\t" : "\n");
        }
        html += "</tr>\n";
    }
    html += "</table></body></html>";
    return {html, text};
}

// The process's peak resident memory in bytes, and its reset to the present.
qint64 peakMemory()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong() * 1024;
    return 0;
}
void resetPeakMemory()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

void BM_HtmlMainThread(benchmark::State &state)
{
    const qint64 bytes = state.range(0) * 100000;
    const bool withText = state.range(1) != 0;
    ModelContainer &container = history(10000);
    Services services;
    ClipboardMonitor monitor(container);
    withoutBackgroundTasks(monitor);
    qint64 serial = 0;
    QPair<QByteArray, QByteArray> table;
    qint64 peakGrowth = 0;
    qint64 baseline = 0;
    measureMainThread(
        state, monitor,
        [&] {
            table = htmlTable(bytes, ++serial);
            resetPeakMemory();
            baseline = peakMemory();
        },
        [&] {
            QList<Pasteboard::Entry> entries{{PasteboardType::html, table.first}};
            if (withText)
                entries.append({PasteboardType::utf8String, table.second});
            services.pasteboard.setContents(entries);
            monitor.checkClipboard();
        });
    peakGrowth = peakMemory() - baseline;
    state.counters["peak_mb"] = benchmark::Counter(double(peakGrowth) / (1 << 20));
    if (!monitor.latestItem() || !monitor.latestItem()->preview().startsWith(u"R0C0"))
        state.SkipWithError("the table was not stored");
}
BENCHMARK(BM_HtmlMainThread)
    ->ArgNames({"html_100kb", "with_text"})
    ->Args({38, 1})
    ->Args({160, 1})
    ->Args({400, 1})
    ->Args({500, 1})
    ->Args({38, 0})
    ->Args({160, 0})
    ->Args({400, 0})
    ->Args({500, 0})
    ->UseManualTime()
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond);

// Copies made in another X client until each is stored, on a real X display
// (run under tests/support/with-xvfb), with the median and the 95th percentile.
// With `afterQuiet` each copy comes as after a quiet moment, once the heaps
// gave back what they held free.
void copyOverX(benchmark::State &state, qint64 historySize, const std::function<XClipboardOwner::Targets(qint64)> &copied,
               bool afterQuiet = false)
{
    if (QGuiApplication::platformName() != u"xcb") {
        state.SkipWithError("needs an X display: run it under tests/support/with-xvfb");
        return;
    }
    ModelContainer &container = history(historySize);
    Services services(false);  // the real clipboard
    XClipboardOwner owner;
    if (!owner.ok()) {
        state.SkipWithError("no X connection for the copying client");
        return;
    }
    ClipboardMonitor monitor(container);
    withoutBackgroundTasks(monitor);
    monitor.startMonitoring();
    std::vector<double> latencies;
    qint64 serial = 0;
    QRandomGenerator pause(21);
    for (auto _ : state) {
        state.PauseTiming();
        const XClipboardOwner::Targets targets = copied(++serial);
        if (afterQuiet)
            Heaps::giveBackFree();
        state.ResumeTiming();
        QElapsedTimer clock;
        clock.start();
        owner.copy(targets);
        if (!waitForCapture(monitor, 20000)) {
            state.SkipWithError("a copy was not stored");
            break;
        }
        const double seconds = clock.nsecsElapsed() / 1e9;
        state.SetIterationTime(seconds);
        latencies.push_back(seconds * 1000);
        // The next copy comes at any moment of the poll's half second.
        QTest::qWait(20 + int(pause.bounded(ClipboardMonitor::pollingIntervalMs)));
    }
    if (latencies.empty())
        return;
    std::sort(latencies.begin(), latencies.end());
    state.counters["median_ms"] = latencies[latencies.size() / 2];
    state.counters["p95_ms"] = latencies[std::min(latencies.size() - 1, latencies.size() * 95 / 100)];
}

// A 20-byte text.
void BM_CopyToStoredOverX(benchmark::State &state)
{
    copyOverX(state, state.range(0), [](qint64 serial) {
        return XClipboardOwner::Targets{{"UTF8_STRING", QByteArray("Copied words ") + QByteArray::number(1000000 + serial)}};
    });
}
BENCHMARK(BM_CopyToStoredOverX)
    ->ArgNames({"history"})
    ->Arg(10000)
    ->Arg(100000)
    ->UseManualTime()
    ->Iterations(100)
    ->Unit(benchmark::kMillisecond);

// A 4K screen shot offered as PNG, new each time; one after another, or
// each after a quiet moment (as a user copies one now and then).
void BM_ScreenshotOverX(benchmark::State &state)
{
    copyOverX(
        state, state.range(0), [](qint64 serial) { return XClipboardOwner::Targets{{"image/png", screenshotPng(serial)}}; },
        state.range(1) != 0);
}
BENCHMARK(BM_ScreenshotOverX)
    ->ArgNames({"history", "quiet"})
    ->Args({100000, 0})
    ->Args({100000, 1})
    ->UseManualTime()
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);

void BM_SaveWithExpiryWatch(benchmark::State &state)
{
    const bool watch = state.range(0) != 0;
    ModelContainer &container = history(state.range(1));
    ModelContext context(container);
    auto expiring = std::make_shared<ClipboardItem>(ClipboardItem::Values{});
    expiring->setPreview(QStringLiteral("expires in a day"));
    expiring->setExpiresAt(QDateTime::currentDateTime().addDays(1));
    context.insert(expiring);
    context.save();
    ExpiryManager manager;
    if (watch)
        manager.start(container);
    qint64 serial = 0;
    for (auto _ : state) {
        ClipboardItem::Values v;
        v.type = ClipboardType::plainText;
        v.content = QByteArray("Saved words number ") + QByteArray::number(++serial);
        v.preview = QString::fromUtf8(v.content);
        v.size = v.content.size();
        context.insert(std::make_shared<ClipboardItem>(v));
        context.save();
    }
    if (watch && manager.nextSweepInMs() < 0)
        state.SkipWithError("the manager waits for no expiry");
    manager.stop();
    context.remove(expiring);
    context.save();
}
BENCHMARK(BM_SaveWithExpiryWatch)
    ->ArgNames({"watch", "history"})
    ->Args({0, 100000})
    ->Args({1, 100000})
    ->Unit(benchmark::kMicrosecond);

} // namespace
