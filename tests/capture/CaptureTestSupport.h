#pragma once

#include "../store/StoreTestSupport.h"

#include "ClipboardMonitor.h"
#include "Dates.h"
#include "Fakes.h"
#include "UserDefaults.h"

#include <QBuffer>
#include <QTest>
#include <QImage>
#include <QPainter>

namespace capturetest {

// The clock stopped at kNow while a FixedClock lives.
inline const QDateTime kNow(QDate(2025, 6, 1), QTime(10, 0));

struct FixedClock {
    FixedClock() { Clock::setNowFunction([] { return kNow; }); }
    ~FixedClock() { Clock::setNowFunction({}); }
};

} // namespace capturetest

// A fresh store (see the store's tests) that also lists its clips.
struct CaptureStore : TempStore {
    // Every stored clip, newest first, seen through a fresh context.
    QList<ClipboardItemPtr> clips() const
    {
        ModelContext context(*container);
        FetchDescriptor<ClipboardItem> all;
        all.sortBy = {SortDescriptor(ClipboardItem::Fields::timestamp, SortDescriptor::Reverse)};
        return context.fetch(all);
    }
};

// A monitor on a fresh store, with every platform service faked; the editor
// "Text Editor" is in front.
struct CaptureHarness {
    CaptureStore store;
    FakePasteboard pasteboard;
    FakeWorkspace workspace;
    FakeNotifier notifier;
    FakeSoundPlayer sound;
    FakeAnalyticsClient analytics;
    FakeBrowserAddressReader reader;
    ScopedService<Pasteboard> pb{&pasteboard};
    ScopedService<Workspace> ws{&workspace};
    ScopedService<Notifier> nt{&notifier};
    ScopedService<SoundPlayer> sp{&sound};
    ScopedService<AnalyticsClient> an{&analytics};
    ScopedService<BrowserAddressReader> br{&reader};
    std::unique_ptr<ClipboardMonitor> monitor;

    static RunningApp editor()
    {
        return RunningApp{QStringLiteral("org.example.Editor"), QStringLiteral("Text Editor"), 4242, 7, true};
    }

    CaptureHarness()
    {
        UserDefaults::standard().clear();
        QImage icon(32, 32, QImage::Format_ARGB32);
        icon.fill(Qt::darkCyan);
        workspace.icons.insert(editor().identifier, icon);
        workspace.setFront(editor());
        monitor = std::make_unique<ClipboardMonitor>(*store.container);
    }
    ~CaptureHarness() { UserDefaults::standard().clear(); }

    // Another program copies; the next tick looks at it, and an image is
    // re-encoded before this returns.
    void copy(const QList<Pasteboard::Entry> &entries)
    {
        pasteboard.setContents(entries);
        monitor->checkClipboard();
        settle();
    }
    // Waits until the copies on their way are stored or dropped.
    bool settle() { return QTest::qWaitFor([this] { return !monitor->isCapturing(); }, 20000); }
    void copyText(const QString &text) { copy({{PasteboardType::utf8String, text.toUtf8()}}); }
    QStringList signalNames() const
    {
        QStringList names;
        for (const auto &s : analytics.sent)
            names.append(s.name);
        return names;
    }
};

// An RTF document of about `bytes` bytes: a heading, then paragraphs with
// some bold words, as a word processor copies a long report.
inline QByteArray longRtf(qsizetype bytes)
{
    QByteArray rtf = "{\\rtf1\\ansi{\\fonttbl\\f0 Helvetica;}\\f0\\pard Quarterly report\\par\n";
    const QByteArray paragraph = "The figures for this quarter are {\\b better} than last year's.\\par\n";
    rtf.reserve(bytes + paragraph.size() + 1);
    while (rtf.size() + paragraph.size() < bytes)
        rtf += paragraph;
    return rtf + "}";
}

inline QByteArray encodedImage(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// A 4K screen shot: gradients, panels and text, too big as PNG for the
// image budget of captured images.
inline QImage screenshot4K()
{
    QImage shot(3840, 2160, QImage::Format_RGB32);
    for (int y = 0; y < shot.height(); ++y) {
        auto *line = reinterpret_cast<quint32 *>(shot.scanLine(y));
        for (int x = 0; x < shot.width(); ++x)
            line[x] = 0xff000000u | (quint32(x * 255 / 3840) << 16) | (quint32(y * 255 / 2160) << 8)
                      | quint32((x ^ y) & 0x3f);
    }
    QPainter p(&shot);
    QFont font;
    font.setPixelSize(22);
    p.setFont(font);
    for (int i = 0; i < 40; ++i) {
        const QRect panel(60 + (i % 8) * 470, 60 + (i / 8) * 420, 440, 380);
        p.fillRect(panel, QColor::fromHsv((i * 37) % 360, 60, 240));
        p.setPen(Qt::black);
        for (int l = 0; l < 14; ++l)
            p.drawText(panel.adjusted(12, 12 + l * 26, -12, 0), QStringLiteral("Line %1 of panel %2: quick brown fox").arg(l).arg(i));
    }
    return shot;
}
