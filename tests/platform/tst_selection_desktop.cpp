#include "Desktop.h"
#include "TestSupport.h"

#include "Pasteboard.h"
#include "PatientClipboardOwner.h"
#include "linux/XSelectionReader.h"

#include <QHash>
#include <QRandomGenerator>

#include <xcb/xcb.h>

#include <atomic>
#include <memory>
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

    // The program quits (its reader and connection go) while an owner is
    // still busy with a request, or still writing the chunk asked for last:
    // the owner's writes land on a window that is still there.
    void anOwnerStillWritingWhenTheProgramQuitsIsNotHarmed_data()
    {
        QTest::addColumn<int>("answerMs");
        QTest::addColumn<int>("chunkMs");
        QTest::newRow("busy before its answer") << 2500 << 0;
        QTest::newRow("writing a chunk") << 0 << 2500;
    }
    void anOwnerStillWritingWhenTheProgramQuitsIsNotHarmed()
    {
        QFETCH(int, answerMs);
        QFETCH(int, chunkMs);
        const QByteArray image = randomBytes(2 * 1024 * 1024, 5);
        PatientClipboardOwner owner({"image/png", image, answerMs, chunkMs, {}});
        QVERIFY(owner.copied());
        auto requestor = std::make_unique<XSelectionReader::Requestor>();
        {
            BackgroundRead read(*requestor, kWanted);
            if (answerMs > 0)
                QVERIFY(desktop::waitUntil([&] { return owner.requests() == 1; }, 30000));
            else
                QVERIFY(desktop::waitUntil([&] { return owner.chunksAsked() >= 2; }, 30000));
        }
        requestor.reset();  // as at quit
        // The owner's last writes: its answer, or every chunk asked for.
        if (answerMs > 0)
            QVERIFY(desktop::waitUntil([&] { return owner.answers() == 1; }, 30000));
        else
            QVERIFY(desktop::waitUntil([&] { return owner.chunksWritten() == owner.chunksAsked(); }, 30000));
        QVERIFY2(!desktop::waitUntil([&] { return !owner.client().errors().isEmpty(); }, 2000),
                 owner.client().errors().join(' ').constData());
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
        const xcb_window_t gone = silent->window();
        silent.reset();
        // Its window goes once the server has seen its connection close.
        QVERIFY(desktop::waitUntil([&] {
            xcb_generic_error_t *error = nullptr;
            auto *r = xcb_get_window_attributes_reply(next.connection(), xcb_get_window_attributes(next.connection(), gone),
                                                      &error);
            std::free(r);
            std::free(error);
            return r == nullptr;
        }, 30000));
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

QB_DESKTOP_TEST(TestSelectionRequestor)
#include "tst_selection_desktop.moc"
