#include "Desktop.h"
#include "TestSupport.h"

#include "FaultyClipboardOwner.h"
#include "Pasteboard.h"
#include "PatientClipboardOwner.h"
#include "linux/XSelectionReader.h"

#include <QHash>
#include <QRandomGenerator>

#include <xcb/xcb.h>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace {

QByteArray randomBytes(qsizetype n, quint32 seed)
{
    QByteArray out(n, Qt::Uninitialized);
    QRandomGenerator gen(seed);
    for (qsizetype i = 0; i < n; ++i)
        out[i] = char(gen.bounded(256));
    return out;
}

const QStringList kWanted{PasteboardType::png, PasteboardType::utf8String};

// A reader as the clipboard runs it: each new owner's copy is read under the
// next id (1, 2, ...), and what was read is kept.
class Reading
{
public:
    explicit Reading(const XSelectionReader::Limits &limits = {})
        : m_reader(
              kWanted, limits,
              [this](xcb_window_t owner) -> std::optional<qint64> {
                  if (owner == XCB_NONE)
                      return std::nullopt;
                  return ++m_noticed;
              },
              [this](qint64 id, const XSelectionReader::Copy &copy) {
                  std::unique_lock lock(m_mutex);
                  if (m_holds.contains(id)) {
                      m_held = id;
                      m_letGo.wait(lock, [&] { return m_held == 0; });
                  }
                  m_copies.insert(id, copy);
              })
    {
        m_started = m_reader.start();
    }
    // A thread held in a report is let go, so that the reader can stop.
    ~Reading()
    {
        holdReports({});
        letGo();
    }

    bool started() const { return m_started; }
    XSelectionReader::Reader &reader() { return m_reader; }
    // The copies noticed so far.
    qint64 noticed() const { return m_noticed; }
    std::optional<XSelectionReader::Copy> copy(qint64 id) const
    {
        std::lock_guard lock(m_mutex);
        if (const auto it = m_copies.constFind(id); it != m_copies.cend())
            return *it;
        return std::nullopt;
    }
    bool waitForCopy(qint64 id, int timeoutMs = desktop::kWaitMs) const
    {
        return desktop::waitUntil([&] { return copy(id).has_value(); }, timeoutMs);
    }
    // The reports of these ids hold the reader's thread until letGo().
    void holdReports(const QList<qint64> &ids)
    {
        std::lock_guard lock(m_mutex);
        m_holds = ids;
    }
    // The id whose report holds the thread now (0: none).
    qint64 held() const
    {
        std::lock_guard lock(m_mutex);
        return m_held;
    }
    void letGo()
    {
        {
            std::lock_guard lock(m_mutex);
            m_held = 0;
        }
        m_letGo.notify_all();
    }
    QByteArray bytes(qint64 id, const QString &mime) const
    {
        if (const auto c = copy(id))
            for (const auto &e : c->entries)
                if (e.mimeType == mime)
                    return e.bytes;
        return {};
    }

private:
    std::atomic<qint64> m_noticed{0};
    mutable std::mutex m_mutex;
    QHash<qint64, XSelectionReader::Copy> m_copies;
    QList<qint64> m_holds;
    qint64 m_held = 0;
    std::condition_variable m_letGo;
    bool m_started = false;
    XSelectionReader::Reader m_reader;  // last: it goes first
};

// The windows of clipboard readers in the X server (whoever made them).
int readerWindows(xcb_connection_t *c)
{
    xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    auto *tree = xcb_query_tree_reply(c, xcb_query_tree(c, screen->root), nullptr);
    if (!tree)
        return -1;
    const xcb_window_t *children = xcb_query_tree_children(tree);
    QList<xcb_get_property_cookie_t> names;
    for (int i = 0; i < xcb_query_tree_children_length(tree); ++i)
        names.append(xcb_get_property(c, 0, children[i], XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 0, 64));
    std::free(tree);
    int n = 0;
    for (const auto &cookie : names) {
        auto *r = xcb_get_property_reply(c, cookie, nullptr);
        if (r && QByteArray(static_cast<const char *>(xcb_get_property_value(r)), xcb_get_property_value_length(r))
                     == "Quillbox clipboard reader")
            ++n;
        std::free(r);
    }
    return n;
}

} // namespace

// Reading another program's clipboard as ICCCM asks, against X clients that
// answer late, in pieces, wrongly or not at all, and copy again meanwhile:
// each copy is read whole where its owner lets it, the next one is never held
// up, and an owner never writes to a window that is gone.
class TestSelectionRequestor : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // GIMP takes seconds to begin its answer for a large image, then sends it
    // in pieces: everything is read, each answer for its own request.
    void aSlowOwnerIsWaitedForAndReadWhole()
    {
        const QByteArray image = randomBytes(3 * 1024 * 1024 + 5, 1);
        Reading reading;
        QVERIFY(reading.started());
        PatientClipboardOwner owner({"image/png", image, 3500, 2, {{"UTF8_STRING", "the picture's name"}}});
        QVERIFY(owner.copied());
        QVERIFY(reading.waitForCopy(1, 60000));
        QCOMPARE(reading.bytes(1, PasteboardType::png).size(), image.size());
        QVERIFY(reading.bytes(1, PasteboardType::png) == image);
        QCOMPARE(reading.bytes(1, PasteboardType::utf8String), QByteArray("the picture's name"));
        QVERIFY(!reading.copy(1)->replaced);
        QCOMPARE(owner.transfersDone(), 1);
        QCOMPARE(owner.client().errors(), QList<QByteArray>());
        // Nothing was left to the owner.
        QVERIFY(desktop::waitUntil([&] { return reading.reader().keptWindows() == 0; }));
    }

    // The user copies again while a large copy is still coming in pieces:
    // its owner still sends them (ICCCM asks it to), so the copy is read to
    // its end, and the next copy is read meanwhile, while its own owner holds
    // the clipboard.
    void aCopyReplacedDuringItsTransferIsReadWholeAndTheNextToo()
    {
        const QByteArray image = randomBytes(4 * 1024 * 1024, 2);
        Reading reading;
        QVERIFY(reading.started());
        PatientClipboardOwner owner({"image/png", image, 0, 150, {}});
        QVERIFY(owner.copied());
        QVERIFY(desktop::waitUntil([&] { return owner.chunksWritten() >= 2; }));
        XClipboardOwner next;
        QVERIFY(next.copyText("the next copy"));
        QVERIFY(reading.waitForCopy(2));
        QCOMPARE(reading.bytes(2, PasteboardType::utf8String), QByteArray("the next copy"));
        QVERIFY(reading.waitForCopy(1, 60000));
        QVERIFY(!reading.copy(1)->replaced);
        QVERIFY(reading.bytes(1, PasteboardType::png) == image);
        // The owner counts the transfer once it sees its last, empty piece
        // taken, which may be after the reader has the copy.
        QVERIFY(desktop::waitUntil([&] { return owner.transfersDone() == 1; }));
        QCOMPARE(owner.client().errors(), QList<QByteArray>());
        QVERIFY(desktop::waitUntil([&] { return reading.reader().keptWindows() == 0; }));
    }

    // A replaced copy whose owner stops answering (before its answer, or in
    // the middle of its transfer) is given up as lost; the owner's late
    // writes still land on a window that is there, which goes once it is
    // done with it.
    void aReplacedCopyWhoseOwnerStopsAnsweringIsGivenUp_data()
    {
        QTest::addColumn<bool>("beforeItsAnswer");
        QTest::newRow("before its answer") << true;
        QTest::newRow("in its transfer") << false;
    }
    void aReplacedCopyWhoseOwnerStopsAnsweringIsGivenUp()
    {
        QFETCH(bool, beforeItsAnswer);
        const QByteArray image = randomBytes(2 * 1024 * 1024, 3);
        PatientClipboardOwner::Options options{"image/png", image, 0, 0, {}};
        options.held = beforeItsAnswer;
        if (!beforeItsAnswer)
            options.chunkMs = 4000;  // each piece comes late, later than the reader waits
        XSelectionReader::Limits limits;
        limits.replacedAnswerMs = 500;
        limits.replacedIdleMs = 1000;
        Reading reading(limits);
        QVERIFY(reading.started());
        PatientClipboardOwner owner(options);
        QVERIFY(owner.copied());
        if (beforeItsAnswer)
            QVERIFY(desktop::waitUntil([&] { return owner.requests() == 1; }));
        else
            QVERIFY(desktop::waitUntil([&] { return owner.chunksAsked() >= 1; }));
        XClipboardOwner next;
        QVERIFY(next.copyText("copied meanwhile"));
        QVERIFY(reading.waitForCopy(2));
        QCOMPARE(reading.bytes(2, PasteboardType::utf8String), QByteArray("copied meanwhile"));
        QVERIFY(reading.waitForCopy(1));
        QVERIFY(reading.copy(1)->lost());
        QVERIFY(desktop::waitUntil([&] { return reading.reader().keptWindows() == 1; }));
        // The owner goes on late: its answer, or the piece asked for last.
        owner.release();
        if (beforeItsAnswer)
            QVERIFY(desktop::waitUntil([&] { return owner.answers() == 1; }));
        else
            QVERIFY(desktop::waitUntil([&] { return owner.chunksWritten() == owner.chunksAsked(); }));
        // Nothing more is asked of it: no piece is written after that.
        const int written = owner.chunksWritten();
        QVERIFY(!desktop::waitUntil([&] { return owner.chunksWritten() > written; }, 1000));
        QCOMPARE(owner.client().errors(), QList<QByteArray>());
    }

    // A program that failed one read (a request left unanswered, an answer
    // in another property than asked, a transfer stopped half-way) copies
    // again from the same window: the new copy is read, and the failed one
    // given up.
    void aProgramsNextCopyIsReadAfterAFailedRead_data()
    {
        QTest::addColumn<int>("fault");
        QTest::addColumn<bool>("lost");
        QTest::newRow("a request left unanswered") << int(FaultyClipboardOwner::Fault::leavesUnanswered) << true;
        QTest::newRow("an answer in another property")
            << int(FaultyClipboardOwner::Fault::answersInAnotherProperty) << false;
        QTest::newRow("a transfer stopped") << int(FaultyClipboardOwner::Fault::stopsTransfer) << true;
    }
    void aProgramsNextCopyIsReadAfterAFailedRead()
    {
        QFETCH(int, fault);
        QFETCH(bool, lost);
        XSelectionReader::Limits limits;
        limits.replacedAnswerMs = 500;
        limits.replacedIdleMs = 1000;
        Reading reading(limits);
        QVERIFY(reading.started());
        FaultyClipboardOwner owner;
        QVERIFY(owner.copy("the first copy", FaultyClipboardOwner::Fault(fault)));
        QVERIFY(desktop::waitUntil([&] { return owner.failed(); }));
        QVERIFY(owner.copy("the second copy", FaultyClipboardOwner::Fault::none));
        QVERIFY(reading.waitForCopy(2));
        QCOMPARE(reading.bytes(2, PasteboardType::utf8String), QByteArray("the second copy"));
        QVERIFY(reading.waitForCopy(1));
        QVERIFY(reading.copy(1)->entries.isEmpty());
        QCOMPARE(reading.copy(1)->lost(), lost);
        QCOMPARE(owner.client().errors(), QList<QByteArray>());
    }

    // The program quits (its reader goes) while an owner is still busy with a
    // request, or still writing the piece asked for last: the owner's writes
    // land on a window that is still there, and the window goes once the
    // owner is done.
    void anOwnerStillWritingWhenTheProgramQuitsIsNotHarmed_data()
    {
        QTest::addColumn<int>("answerMs");
        QTest::addColumn<int>("chunkMs");
        QTest::newRow("busy before its answer") << 2500 << 0;
        QTest::newRow("writing a piece") << 0 << 2500;
    }
    void anOwnerStillWritingWhenTheProgramQuitsIsNotHarmed()
    {
        QFETCH(int, answerMs);
        QFETCH(int, chunkMs);
        XClipboardOwner looker;  // looks at the server's windows
        // (Those kept for the owners of the tests before go as the server sees them go.)
        QVERIFY(desktop::waitUntil([&] { return readerWindows(looker.connection()) == 0; }));
        const QByteArray image = randomBytes(2 * 1024 * 1024, 5);
        auto reading = std::make_unique<Reading>();
        QVERIFY(reading->started());
        PatientClipboardOwner owner({"image/png", image, answerMs, chunkMs, {}});
        QVERIFY(owner.copied());
        if (answerMs > 0)
            QVERIFY(desktop::waitUntil([&] { return owner.requests() == 1; }));
        else
            QVERIFY(desktop::waitUntil([&] { return owner.chunksAsked() >= 2; }));
        reading.reset();  // as at quit
        // Only the window the owner writes to is left.
        QVERIFY(desktop::waitUntil([&] { return readerWindows(looker.connection()) <= 1; }));
        // The owner's last writes: its answer, or every piece asked for.
        if (answerMs > 0)
            QVERIFY(desktop::waitUntil([&] { return owner.answers() == 1; }));
        else
            QVERIFY(desktop::waitUntil([&] { return owner.chunksWritten() == owner.chunksAsked(); }));
        // Then it goes.
        QVERIFY(desktop::waitUntil([&] { return readerWindows(looker.connection()) == 0; }));
        QCOMPARE(owner.client().errors(), QList<QByteArray>());
    }

    // A window kept for an owner that never answers goes as soon as the
    // owner does, also when a program started right after gets the gone
    // owner's window id (the X server hands a freed client's ids out again).
    void aKeptWindowGoesWithItsOwner_data()
    {
        QTest::addColumn<bool>("idTakenAgain");
        QTest::newRow("the owner gone") << false;
        QTest::newRow("its id taken again at once") << true;
    }
    void aKeptWindowGoesWithItsOwner()
    {
        QFETCH(bool, idTakenAgain);
        XSelectionReader::Limits limits;
        limits.replacedAnswerMs = 500;
        Reading reading(limits);
        QVERIFY(reading.started());
        auto silent = std::make_unique<XClipboardOwner>();
        silent->setSilent(true);
        QVERIFY(silent->copyText("never sent"));
        QVERIFY(!reading.waitForCopy(1, 1000));  // waited for while it owns the clipboard
        XClipboardOwner next;
        QVERIFY(next.copyText("taken over"));
        QVERIFY(reading.waitForCopy(1));
        QVERIFY(reading.copy(1)->lost());
        QVERIFY(reading.waitForCopy(2));
        QCOMPARE(reading.bytes(2, PasteboardType::utf8String), QByteArray("taken over"));
        QVERIFY(desktop::waitUntil([&] { return reading.reader().keptWindows() == 1; }));
        const xcb_window_t gone = silent->window();
        silent.reset();
        std::unique_ptr<XClipboardOwner> after;
        if (idTakenAgain) {
            after = std::make_unique<XClipboardOwner>();
            if (after->window() != gone)
                qInfo("the gone owner's window id was not handed out again");
        }
        QVERIFY(desktop::waitUntil([&] { return reading.reader().keptWindows() == 0; }));
    }

    // An answer whole in its property, longer than the limit: a text is
    // taken cut, a picture (of no use cut) not read at all; both come with
    // their full size.
    void anAnswerOverTheLimitIsReadOnlyWhereItsHeadIsOfUse()
    {
        const qint64 limit = 1 << 20;
        XSelectionReader::Limits limits;
        limits.maxBytes = [limit](const QString &) { return limit; };
        limits.keepsHead = [](const QString &mime) { return mime == PasteboardType::utf8String; };
        Reading reading(limits);
        QVERIFY(reading.started());
        const QByteArray image = randomBytes(2 * limit, 6);
        const QByteArray text(2 * limit + 1, 'a');
        XClipboardOwner owner;
        QVERIFY(owner.copy({{"image/png", image}, {"UTF8_STRING", text}}));
        QVERIFY(reading.waitForCopy(1));
        const XSelectionReader::Entries entries = reading.copy(1)->entries;
        QCOMPARE(entries.size(), 2);
        QCOMPARE(entries[0].mimeType, PasteboardType::png);
        QCOMPARE(entries[0].bytes.size(), 0);
        QCOMPARE(entries[0].fullSize, image.size());
        QCOMPARE(entries[1].mimeType, PasteboardType::utf8String);
        QVERIFY(entries[1].bytes == text.left(limit));
        QCOMPARE(entries[1].fullSize, text.size());
        QCOMPARE(owner.errors(), QList<QByteArray>());
    }

    // The program asks for what the clipboard holds (as at its start) while
    // the reader is told of a new owner: the owner is asked for its copy
    // once, whichever of the two the reader comes to first, and both have
    // it. (An owner that serves one transfer at a time would leave the
    // other read waiting forever.)
    void aCopyAskedForAsItsOwnerIsToldOfIsReadOnce_data()
    {
        QTest::addColumn<bool>("toldFirst");
        QTest::newRow("told of first") << true;
        QTest::newRow("asked for first") << false;
    }
    void aCopyAskedForAsItsOwnerIsToldOfIsReadOnce()
    {
        QFETCH(bool, toldFirst);
        {
            XClipboardOwner before;
            QVERIFY(before.copyText("gone"));
            before.empty();
        }
        Reading reading;
        QVERIFY(reading.started());
        // The thread is held in its report of the empty clipboard; what
        // happens meanwhile waits for it.
        reading.holdReports({101, 102});
        reading.reader().readNow(101);
        QVERIFY(desktop::waitUntil([&] { return reading.held() == 101; }));
        const QByteArray image = randomBytes(512 * 1024, 7);
        PatientClipboardOwner::Options options{"image/png", image, 0, 0, {}};
        options.held = true;
        std::unique_ptr<PatientClipboardOwner> owner;
        const qint64 asked = 103;
        if (toldFirst) {
            // The news of the owner is there before the ask.
            owner = std::make_unique<PatientClipboardOwner>(options);
            reading.reader().readNow(asked);
            reading.letGo();
        } else {
            // The ask comes to the thread with 102, whose report holds it
            // while the owner takes the clipboard: the server names the
            // owner before its news is looked at.
            reading.reader().readNow(102);
            reading.reader().readNow(asked);
            reading.letGo();
            QVERIFY(desktop::waitUntil([&] { return reading.held() == 102; }));
            owner = std::make_unique<PatientClipboardOwner>(options);
            reading.letGo();
        }
        QVERIFY(owner->copied());
        QVERIFY(desktop::waitUntil([&] { return owner->requests() == 1; }));
        owner->release();
        QVERIFY(reading.waitForCopy(1));
        QVERIFY(reading.waitForCopy(asked));
        QCOMPARE(owner->requests(), 1);
        for (const qint64 id : {qint64(1), asked}) {
            QVERIFY2(reading.bytes(id, PasteboardType::png) == image, qPrintable(QString::number(id)));
            QVERIFY(!reading.copy(id)->replaced);
        }
        QCOMPARE(owner->client().errors(), QList<QByteArray>());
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
