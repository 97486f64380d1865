#include "Desktop.h"
#include "TestSupport.h"

#include "Pasteboard.h"
#include "PatientClipboardOwner.h"
#include "linux/XSelectionReader.h"

#include <QDir>
#include <QHash>
#include <QImage>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>

#include <xcb/xcb.h>

#include <atomic>
#include <thread>

namespace {

QByteArray randomBytes(qsizetype n, quint32 seed)
{
    QByteArray out(n, Qt::Uninitialized);
    QRandomGenerator gen(seed);
    for (qsizetype i = 0; i < n; ++i)
        out[i] = char(gen.bounded(256));
    return out;
}

// Runs a read on a thread of its own, as the clipboard does.
class BackgroundRead
{
public:
    BackgroundRead(XSelectionReader::Requestor &requestor, const QStringList &wanted,
                   const XSelectionReader::Limits &limits = {})
    {
        m_thread = std::thread([this, &requestor, wanted, limits] {
            m_entries = requestor.read(wanted, limits, [this] { return m_cancel.load(); });
            m_done = true;
        });
    }
    ~BackgroundRead()
    {
        m_cancel = true;
        m_thread.join();
    }
    void cancel() { m_cancel = true; }
    bool done() const { return m_done; }
    XSelectionReader::Entries entries() const { return m_done ? m_entries : XSelectionReader::Entries(); }
    QByteArray bytes(const QString &mime) const
    {
        for (const auto &e : entries())
            if (e.mimeType == mime)
                return e.bytes;
        return {};
    }

private:
    std::atomic<bool> m_cancel{false}, m_done{false};
    XSelectionReader::Entries m_entries;
    std::thread m_thread;
};

const QStringList kWanted{PasteboardType::png, PasteboardType::utf8String};

} // namespace

// Reading another program's clipboard as ICCCM asks, against X clients that
// answer late and in pieces: the copy is read whole, and the owner never
// writes to a window that is gone.
class TestSelectionRequestor : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // GIMP takes seconds to begin its answer for a large image, then sends it
    // in pieces: everything is read, each answer for its own request.
    void aSlowOwnerIsWaitedForAndReadWhole()
    {
        const QByteArray image = randomBytes(3 * 1024 * 1024 + 5, 1);
        PatientClipboardOwner owner({"image/png", image, 3500, 2, {{"UTF8_STRING", "the picture's name"}}});
        QVERIFY(owner.copied());
        XSelectionReader::Requestor requestor;
        BackgroundRead read(requestor, kWanted);
        QVERIFY(desktop::waitUntil([&] { return read.done(); }, 60000));
        QCOMPARE(read.bytes(PasteboardType::png).size(), image.size());
        QVERIFY(read.bytes(PasteboardType::png) == image);
        QCOMPARE(read.bytes(PasteboardType::utf8String), QByteArray("the picture's name"));
        QCOMPARE(owner.transfersDone(), 1);
        QCOMPARE(owner.client().errors(), QList<QByteArray>());
        // Nothing was left to the owner.
        QCOMPARE(requestor.keptWindows(), 0);
    }

    // A read given up in the middle of a transfer (the user copied again)
    // asks for nothing more, and leaves the window to the owner, who is
    // still writing the chunk asked for last.
    void aTransferGivenUpLeavesItsWindowToTheWritingOwner()
    {
        const QByteArray image = randomBytes(4 * 1024 * 1024, 2);
        PatientClipboardOwner owner({"image/png", image, 0, 300, {}});
        QVERIFY(owner.copied());
        XSelectionReader::Requestor requestor;
        {
            BackgroundRead read(requestor, kWanted);
            QVERIFY(desktop::waitUntil([&] { return owner.chunksWritten() >= 2; }, 30000));
            read.cancel();
            QVERIFY(desktop::waitUntil([&] { return read.done(); }, 30000));
            QVERIFY(read.entries().isEmpty());
        }
        // The chunk asked for last still comes (unless it came already); no
        // more is asked for.
        const int atEnd = owner.chunksWritten();
        desktop::waitUntil([&] { return owner.chunksWritten() > atEnd; }, 3000);
        const int last = owner.chunksWritten();
        QVERIFY(last <= atEnd + 1);
        QVERIFY(!desktop::waitUntil([&] { return owner.chunksWritten() > last; }, 1000));
        QCOMPARE(owner.client().errors(), QList<QByteArray>());
        QCOMPARE(requestor.keptWindows(), 1);

        // The next copy is read on a window of its own.
        XClipboardOwner next;
        QVERIFY(next.copyText("the next copy"));
        BackgroundRead again(requestor, kWanted);
        QVERIFY(desktop::waitUntil([&] { return again.done(); }, 30000));
        QCOMPARE(again.bytes(PasteboardType::utf8String), QByteArray("the next copy"));
        QCOMPARE(owner.client().errors(), QList<QByteArray>());
    }

    // An answer that comes after its read was given up is never taken for
    // the answer of a later request; the owner is done with the window then,
    // and the window goes.
    void aLateAnswerIsNeverTakenForALaterRequest()
    {
        const QByteArray image = randomBytes(600 * 1024, 3);
        PatientClipboardOwner owner({"image/png", image, 2500, 0, {{"UTF8_STRING", "text of the first copy"}}});
        QVERIFY(owner.copied());
        XSelectionReader::Requestor requestor;
        {
            BackgroundRead read(requestor, kWanted);
            QVERIFY(desktop::waitUntil([&] { return owner.requests() == 1; }, 30000));
            read.cancel();
            QVERIFY(desktop::waitUntil([&] { return read.done(); }, 30000));
        }
        QCOMPARE(requestor.keptWindows(), 1);
        // The same owner copies again while it is still busy with the old request.
        BackgroundRead again(requestor, {PasteboardType::utf8String});
        QVERIFY(desktop::waitUntil([&] { return again.done(); }, 30000));
        QCOMPARE(again.bytes(PasteboardType::utf8String), QByteArray("text of the first copy"));
        QCOMPARE(again.entries().size(), 1);
        // Its late, incremental answer is left unasked: no chunk is written.
        QCOMPARE(owner.chunksWritten(), 0);
        QCOMPARE(owner.client().errors(), QList<QByteArray>());
    }

    // Kept windows go once their owner is gone, at the next read.
    void aKeptWindowGoesWithItsOwner()
    {
        XSelectionReader::Requestor requestor;
        auto silent = std::make_unique<XClipboardOwner>();
        silent->setSilent(true);
        QVERIFY(silent->copyText("never sent"));
        {
            BackgroundRead read(requestor, kWanted);
            QVERIFY(!desktop::waitUntil([&] { return read.done(); }, 1000));  // waited for while it owns
            read.cancel();
            QVERIFY(desktop::waitUntil([&] { return read.done(); }, 30000));
            QCOMPARE(requestor.keptWindows(), 1);
        }
        XClipboardOwner next;  // made first: X reuses the ids of a client gone
        silent.reset();
        QVERIFY(next.copyText("after"));
        BackgroundRead read(requestor, kWanted);
        QVERIFY(desktop::waitUntil([&] { return read.done(); }, 30000));
        QCOMPARE(read.bytes(PasteboardType::utf8String), QByteArray("after"));
        QCOMPARE(requestor.keptWindows(), 0);
    }

    // An owner that loses the selection before it answers ends the read.
    void aReadEndsWhenItsOwnerLosesTheSelection()
    {
        XSelectionReader::Requestor requestor;
        XClipboardOwner silent;
        silent.setSilent(true);
        QVERIFY(silent.copyText("never sent"));
        BackgroundRead read(requestor, kWanted);
        QVERIFY(!desktop::waitUntil([&] { return read.done(); }, 1000));
        XClipboardOwner next;
        QVERIFY(next.copyText("taken over"));
        QVERIFY(desktop::waitUntil([&] { return read.done(); }, 30000));
        QVERIFY(read.entries().isEmpty());
    }

    // Through the program's clipboard: GIMP's large image, late and in pieces.
    void theClipboardStoresASlowOwnersImage()
    {
        Pasteboard &pb = Pasteboard::general();
        const qint64 before = pb.changeCount();
        const QByteArray image = randomBytes(2 * 1024 * 1024, 4);
        PatientClipboardOwner owner({"image/png", image, 3000, 1, {}});
        QVERIFY(owner.copied());
        QVERIFY(desktop::waitUntil([&] { return pb.changeCount() > before; }, 60000));
        QVERIFY(pb.data(PasteboardType::png) == image);
        QCOMPARE(owner.client().errors(), QList<QByteArray>());
    }
};

// GIMP itself, where the machine has it: a large photo copied with Ctrl+C is
// read whole, and GIMP lives on.
class TestGimpClipboard : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void aLargePhotoCopiedInGimpIsReadAndGimpLivesOn()
    {
        const QString gimp = QStandardPaths::findExecutable(QStringLiteral("gimp"));
        if (gimp.isEmpty())
            QSKIP("GIMP is not installed");
        // A photo-like picture of 2700 × 2500: smooth colours with grain.
        QImage photo(2700, 2500, QImage::Format_RGB32);
        QRandomGenerator grain(7);
        for (int y = 0; y < photo.height(); ++y) {
            auto *line = reinterpret_cast<quint32 *>(photo.scanLine(y));
            for (int x = 0; x < photo.width(); ++x) {
                const int g = int(grain.bounded(24));
                line[x] = qRgb((x / 11 + g) & 0xff, (y / 10 + g) & 0xff, ((x + y) / 21 + g) & 0xff);
            }
        }
        const QString dir = qbtest::testHome() + QStringLiteral("/gimp-photo");
        QDir().mkpath(dir);
        const QString file = dir + QStringLiteral("/photo.png");
        QVERIFY(photo.save(file));

        Pasteboard &pb = Pasteboard::general();
        const qint64 before = pb.changeCount();
        QProcess process;
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(gimp, {QStringLiteral("--new-instance"), QStringLiteral("--no-splash"),
                             QStringLiteral("--no-data"), QStringLiteral("--no-fonts"), file});
        QVERIFY(process.waitForStarted());
        // Its image window, once the photo is open.
        QString window;
        desktop::waitUntil([&] {
            window = QString::fromUtf8(desktop::xdotool({"search", "--onlyvisible", "--name", "photo.*GIMP"}).out)
                         .split(u'\n', Qt::SkipEmptyParts)
                         .value(0);
            return !window.isEmpty() || process.state() != QProcess::Running;
        }, 300000);
        if (window.isEmpty()) {
            process.kill();
            process.waitForFinished();
            QSKIP("GIMP did not show the photo (it did not start here)");
        }
        QCOMPARE(desktop::xdotool({"windowactivate", "--sync", window}).exitCode, 0);
        QCOMPARE(desktop::xdotool({"key", "--clearmodifiers", "ctrl+c"}).exitCode, 0);

        QVERIFY2(desktop::waitUntil([&] { return pb.changeCount() > before && pb.data(PasteboardType::png); }, 120000),
                 qPrintable(pb.types().join(u' ')));
        QImage read;
        QVERIFY(read.loadFromData(*pb.data(PasteboardType::png), "PNG"));
        QCOMPARE(read.size(), photo.size());
        // GIMP lives on, with no X error.
        QVERIFY(!desktop::waitUntil([&] { return process.state() != QProcess::Running; }, 3000));
        const QByteArray said = process.readAll();
        QVERIFY2(!said.contains("BadWindow") && !said.contains("X Window System error"), said.constData());
        process.kill();
        process.waitForFinished();
    }
};

QB_DESKTOP_TEST(TestSelectionRequestor)
QB_DESKTOP_TEST(TestGimpClipboard)
#include "tst_selection_desktop.moc"
