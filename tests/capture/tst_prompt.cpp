#include "CaptureTestSupport.h"
#include "TestSupport.h"

#include "Dates.h"
#include "Desktop.h"
#include "NotificationCenter.h"

#include <QScopeGuard>
#include <QSignalSpy>

namespace {

QByteArray smallPng(QColor color)
{
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(color);
    return encodedImage(image, "PNG");
}

// Another program copies; the monitor hears of it but is not waited for.
void copyNow(CaptureHarness &h, const QList<Pasteboard::Entry> &entries)
{
    h.pasteboard.setContents(entries);
    h.monitor->checkClipboard();
}

ClipboardItemPtr storedText(CaptureHarness &h, const QString &text)
{
    auto clip = textClip(text, QDateTime::currentDateTime().addSecs(-60));
    h.monitor->persistenceService().modelContext().insert(clip);
    h.monitor->persistenceService().modelContext().save();
    return clip;
}

} // namespace

// Capture as soon as the clipboard reports a change, with the poll as the
// fallback, and images re-encoded off the main thread in the order of the copies.
class TestPromptCapture : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void aReportedChangeIsCapturedWithoutWaitingForThePoll()
    {
        CaptureHarness h;
        h.monitor->startMonitoring();
        h.pasteboard.setText(QStringLiteral("at once"));
        QVERIFY(h.store.clips().isEmpty());  // looked at after the writer's turn, not inside it
        QCoreApplication::processEvents();
        QCOMPARE(previews(h.store.clips()), QStringList{"at once"});

        // Once monitoring stops, reported changes are left alone.
        h.monitor->stopMonitoring();
        h.pasteboard.setText(QStringLiteral("after the stop"));
        QVERIFY(qbtest::timersStartedBeforeHaveRun(ClipboardMonitor::pollingIntervalMs));
        QCOMPARE(previews(h.store.clips()), QStringList{"at once"});
    }

    // The program's own writes come back as reported changes too: they are
    // captured only when the writer follows no own-write rule.
    void ownWritesAreNotCaptured_data()
    {
        QTest::addColumn<QString>("writer");
        QTest::addColumn<bool>("captured");
        QTest::newRow("write-back of a clip") << "copyToClipboard" << false;
        QTest::newRow("write, then adopt the change count") << "syncChangeCount" << false;
        QTest::newRow("write that sets no mark") << "plain write" << true;
    }
    void ownWritesAreNotCaptured()
    {
        QFETCH(QString, writer);
        QFETCH(bool, captured);
        CaptureHarness h;
        const ClipboardItemPtr stored = storedText(h, QStringLiteral("stored before"));
        h.monitor->startMonitoring();
        if (writer == u"copyToClipboard") {
            QVERIFY(h.monitor->copyToClipboard(stored));
        } else {
            QVERIFY(h.pasteboard.write({{PasteboardType::utf8String, "written by the program"}}));
            if (writer == u"syncChangeCount")
                h.monitor->syncChangeCount();
        }
        // Past the mark, its clearing and a poll tick.
        QTRY_VERIFY(!h.monitor->isInternalCopy());
        QVERIFY(qbtest::timersStartedBeforeHaveRun(ClipboardMonitor::pollingIntervalMs));
        QCOMPARE(h.store.clips().size(), captured ? 2 : 1);
        QCOMPARE(h.monitor->changeCount(), h.pasteboard.changeCount());
        QVERIFY(!h.monitor->isInternalCopy());

        // The next copy of another program is captured as usual.
        h.pasteboard.setText(QStringLiteral("from elsewhere"));
        QCoreApplication::processEvents();
        QCOMPARE(h.store.clips().first()->preview(), QStringLiteral("from elsewhere"));
    }

    void aCopyMadeWhileMarkedIsCapturedAsTheMarkClears()
    {
        CaptureHarness h;
        const ClipboardItemPtr stored = storedText(h, QStringLiteral("written back"));
        h.monitor->startMonitoring();
        QVERIFY(h.monitor->copyToClipboard(stored));
        // Another program copies 0.3 s into the mark: on a timer started after
        // the mark's, so before its end however late both fire.
        QObject guard;
        bool copied = false;
        std::optional<bool> markedAfterTheCheck;
        qsizetype clipsAfterTheCheck = -1;
        QTimer::singleShot(300, Qt::PreciseTimer, &guard, [&] {
            QVERIFY(h.monitor->isInternalCopy());
            h.pasteboard.setText(QStringLiteral("copied 0.3 s later"));
            copied = true;
            // After the check the change queued for itself.
            QMetaObject::invokeMethod(&guard, [&] {
                markedAfterTheCheck = h.monitor->isInternalCopy();
                clipsAfterTheCheck = h.store.clips().size();
            }, Qt::QueuedConnection);
        });
        QTRY_VERIFY(copied && markedAfterTheCheck.has_value());
        if (*markedAfterTheCheck)  // the mark's end may have come in the same turn on a busy machine
            QCOMPARE(clipsAfterTheCheck, 1);  // not while the mark is set
        // The clearing looks at the clipboard itself, in the same turn.
        QVERIFY(desktop::waitUntil([&] { return !h.monitor->isInternalCopy(); }, desktop::kWaitMs));
        QCOMPARE(h.store.clips().first()->preview(), QStringLiteral("copied 0.3 s later"));
    }

    void aTextCopiedWhileAnImageIsReencodedIsStoredAfterIt()
    {
        CaptureHarness h;
        h.copyText(QStringLiteral("words"));
        QList<QString> announced;
        QObject guard;
        NotificationCenter::defaultCenter().addObserver(NotificationName::clipboardChanged, &guard,
                                                        [&](const Notification &) {
                                                            announced.append(h.monitor->latestItem()->preview());
                                                        });

        // Every image is re-encoded off the main thread: the copies after it
        // wait, however quick that is.
        copyNow(h, {{PasteboardType::png, smallPng(Qt::blue)}});
        QVERIFY(h.monitor->isCapturing());
        copyNow(h, {{PasteboardType::utf8String, "words"}});       // a repeat of a stored clip
        copyNow(h, {{PasteboardType::utf8String, "new words"}});
        QCOMPARE(h.store.clips().size(), 1);  // both wait for the picture
        QVERIFY(h.settle());

        const auto clips = h.store.clips();
        QCOMPARE(previews(clips), (QStringList{"new words", "words", "Image (40×30)"}));
        QCOMPARE(clips[1]->copyCount(), 1);
        QCOMPARE(announced, (QList<QString>{"Image (40×30)", "new words"}));
        QCOMPARE(h.monitor->latestItem()->preview(), QStringLiteral("new words"));
        QVERIFY(clips[2]->size() <= ClipboardMonitor::imageByteBudget);
    }

    // The list orders clips by their time, then by their row: a repeat of an
    // older clip, copied within the same millisecond as the clip stored just
    // before it, must still go above that clip.
    void copiesWithinOneMillisecondKeepTheirOrder_data()
    {
        QTest::addColumn<bool>("image");
        QTest::newRow("a repeat after a new text") << false;
        QTest::newRow("a repeat after an image being re-encoded") << true;
    }
    void copiesWithinOneMillisecondKeepTheirOrder()
    {
        QFETCH(bool, image);
        CaptureHarness h;
        const QDateTime instant = QDateTime::currentDateTime().addSecs(60);
        Clock::setNowFunction([instant] { return instant; });
        const auto restore = qScopeGuard([] { Clock::setNowFunction({}); });
        h.copyText(QStringLiteral("words"));
        if (image)
            copyNow(h, {{PasteboardType::png, smallPng(Qt::blue)}});
        else
            copyNow(h, {{PasteboardType::utf8String, "between"}});
        copyNow(h, {{PasteboardType::utf8String, "words"}});
        copyNow(h, {{PasteboardType::utf8String, "new words"}});
        QVERIFY(h.settle());
        const QString between = image ? QStringLiteral("Image (40×30)") : QStringLiteral("between");
        QCOMPARE(previews(h.store.clips()), (QStringList{"new words", "words", between}));
        QCOMPARE(h.monitor->latestItem()->preview(), QStringLiteral("new words"));
    }

    void theSameImageTwiceInARowIsCountedUp()
    {
        CaptureHarness h;
        copyNow(h, {{PasteboardType::png, smallPng(Qt::green)}});
        // Copied again, in a browser: with the picture alone as web formatting.
        copyNow(h, {{PasteboardType::png, smallPng(Qt::green)}, {PasteboardType::html, "<img src=\"a.png\">"}});
        QVERIFY(h.settle());
        const auto clips = h.store.clips();
        QCOMPARE(clips.size(), 1);
        QCOMPARE(clips.first()->copyCount(), 1);
    }

    void anImageThatDoesNotDecodeGivesWayToTheText()
    {
        CaptureHarness h;
        const QByteArray png = smallPng(Qt::red);
        qbtest::DiagnosticsCapture out;
        h.copy({{PasteboardType::png, png.left(png.size() / 2)}, {PasteboardType::utf8String, "the text"}});
        QCOMPARE(previews(h.store.clips()), QStringList{"the text"});
        // Without a text nothing is stored, and the change is not read again.
        h.copy({{PasteboardType::png, png.left(png.size() / 2)}});
        h.monitor->checkClipboard();
        QVERIFY(h.settle());
        QCOMPARE(h.store.clips().size(), 1);
    }

    void aMonitorReleasedDuringTheWorkStoresNothing()
    {
        CaptureHarness h;
        copyNow(h, {{PasteboardType::png, encodedImage(screenshot4K(), "PNG")}});
        QVERIFY(h.monitor->isCapturing());
        h.monitor.reset();  // waits for the work under way
        QCoreApplication::processEvents();
        QVERIFY(h.store.clips().isEmpty());
    }
};

QB_TEST(TestPromptCapture)
#include "tst_prompt.moc"
