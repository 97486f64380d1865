#include "CaptureTestSupport.h"
#include "TestSupport.h"

#include "AppSettings.h"
#include "BrowserURLResolver.h"
#include "Dates.h"
#include "Desktop.h"
#include "NotificationCenter.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUrl>

#include <condition_variable>
#include <mutex>

namespace {

// Counts the notifications of one name while it lives.
struct Posts {
    QObject guard;
    QList<Notification> seen;
    explicit Posts(const QString &name)
    {
        NotificationCenter::defaultCenter().addObserver(name, &guard, [this](const Notification &n) { seen.append(n); });
    }
};

// A browser whose accessibility tree does not answer: a read lasts its whole
// time, or until it is told to stop. Its record outlives it, and tells
// whether it went while it was read.
class UnansweringBrowser final : public BrowserAddressReader
{
public:
    struct Record {
        std::atomic<int> begun = 0;
        std::atomic<int> reading = 0;
        std::atomic<bool> goneWhileRead = false;
    };
    explicit UnansweringBrowser(std::shared_ptr<Record> record) : m_record(std::move(record)) {}
    ~UnansweringBrowser() override
    {
        if (m_record->reading > 0)
            m_record->goneWhileRead = true;
    }
    std::optional<QString> frontAddress(const QString &, qint64, int timeoutMs, std::stop_token stop) override
    {
        const std::shared_ptr<Record> record = m_record;
        ++record->reading;
        ++record->begun;
        std::mutex mutex;
        std::condition_variable_any never;
        std::unique_lock lock(mutex);
        never.wait_for(lock, stop, std::chrono::milliseconds(timeoutMs), [] { return false; });
        --record->reading;
        return std::nullopt;
    }
    bool isReachable() override { return true; }

private:
    std::shared_ptr<Record> m_record;
};

} // namespace

// The poll tick: what is looked at, ignored, counted up, dropped or stored.
class TestCaptureMonitor : public QObject
{
    Q_OBJECT
    // Switches a setting on: the ignore list holds the editor in front.
    static void switchOn(const QString &setting)
    {
        if (setting == u"ignoredAppBundleIDs")
            UserDefaults::standard().set(setting, CaptureHarness::editor().identifier);
        else if (!setting.isEmpty())
            UserDefaults::standard().set(setting, true);
    }

private Q_SLOTS:
    void whatIsOnTheClipboardAtLaunchIsNotCaptured()
    {
        CaptureHarness h;
        h.pasteboard.setText(QStringLiteral("before launch"));
        h.monitor = std::make_unique<ClipboardMonitor>(*h.store.container);
        h.monitor->checkClipboard();
        QVERIFY(h.store.clips().isEmpty());
        h.copyText(QStringLiteral("after launch"));
        QCOMPARE(previews(h.store.clips()), QStringList{"after launch"});
    }

    void copiesDuringAPauseAreNeverCaptured()
    {
        CaptureHarness h;
        UserDefaults::standard().set(QStringLiteral("monitoringPaused"), true);
        h.copyText(QStringLiteral("during pause"));
        h.monitor->checkClipboard();
        UserDefaults::standard().set(QStringLiteral("monitoringPaused"), false);
        h.monitor->checkClipboard();
        QVERIFY(h.store.clips().isEmpty());
        h.copyText(QStringLiteral("after pause"));
        QCOMPARE(previews(h.store.clips()), QStringList{"after pause"});
    }

    // Resuming takes effect at once: the first copy after it is kept even
    // when no check came between the resume and the copy, and what was
    // copied during the pause still is not.
    void theFirstCopyAfterResumingIsCaptured()
    {
        CaptureHarness h;
        AppSettings::shared().setMonitoringPaused(true);
        h.copyText(QStringLiteral("during pause"));
        h.pasteboard.setText(QStringLiteral("during pause, not yet looked at"));
        AppSettings::shared().setMonitoringPaused(false);
        h.copyText(QStringLiteral("after resuming"));
        QCOMPARE(previews(h.store.clips()), QStringList{"after resuming"});
    }

    // The clipboard's owner quits: the newest clip is offered again as the
    // monitor's own write, but only when it is what that owner had put up.
    void anOwnerThatQuitsLeavesTheNewestClip_data()
    {
        QTest::addColumn<QString>("then");
        QTest::addColumn<QString>("left");
        QTest::newRow("the copy was kept") << "" << "kept copy";
        QTest::newRow("then a copy its owner marked secret") << "secret" << "";
        QTest::newRow("then a copy during a pause") << "pause" << "";
        QTest::newRow("then a copy of an ignored application") << "ignored" << "";
        QTest::newRow("the kept clip deleted since") << "deleted" << "";
        QTest::newRow("the kept clip masked since") << "masked" << "";
    }
    void anOwnerThatQuitsLeavesTheNewestClip()
    {
        QFETCH(QString, then);
        QFETCH(QString, left);
        CaptureHarness h;
        h.monitor->startMonitoring();
        h.copyText(QStringLiteral("kept copy"));
        QCOMPARE(h.store.clips().size(), 1);
        if (then == u"secret") {
            h.copy({{PasteboardType::utf8String, "hunter2"}, {PasteboardType::passwordManagerHint, "secret"}});
        } else if (then == u"pause") {
            UserDefaults::standard().set(QStringLiteral("monitoringPaused"), true);
            h.copyText(QStringLiteral("during pause"));
        } else if (then == u"ignored") {
            UserDefaults::standard().set(QStringLiteral("ignoredAppBundleIDs"), h.editor().identifier);
            h.copyText(QStringLiteral("from an ignored app"));
        } else if (then == u"deleted" || then == u"masked") {
            ModelContext context(*h.store.container);
            const ClipboardItemPtr clip = context.find<ClipboardItem>(h.store.clips().first()->id());
            if (then == u"deleted")
                context.remove(clip);
            else
                clip->setMaskMode(QStringLiteral("listAndPreviews"));
            context.save();
        }
        const int stored = int(h.store.clips().size());
        h.pasteboard.clear();  // what the owner served is gone with it
        Q_EMIT h.pasteboard.ownerQuit();
        QCOMPARE(QString::fromUtf8(h.pasteboard.textData().value_or(QByteArray())), left);
        QCOMPARE(h.monitor->isInternalCopy(), !left.isEmpty());
        QTRY_VERIFY(!h.monitor->isInternalCopy());
        h.monitor->checkClipboard();
        QVERIFY(h.settle());
        QCOMPARE(h.store.clips().size(), stored);
    }

    // An owner that quits as soon as its copy is read leaves it, also when
    // the look at that copy was still to come as it went.
    void anOwnerThatQuitsBeforeItsCopyIsLookedAtLeavesIt()
    {
        CaptureHarness h;
        h.monitor->startMonitoring();
        h.copyText(QStringLiteral("older copy"));
        h.pasteboard.setText(QStringLiteral("read, then gone"));  // looked at on the next turn
        h.pasteboard.ownerGone = true;
        Q_EMIT h.pasteboard.ownerQuit();
        QTRY_COMPARE(h.pasteboard.writeCount, 1);  // put up again as the program's own
        QCOMPARE(QString::fromUtf8(h.pasteboard.textData().value_or(QByteArray())), QStringLiteral("read, then gone"));
        QVERIFY(h.settle());
        QCOMPARE(previews(h.store.clips()), (QStringList{"read, then gone", "older copy"}));
    }

    void aRepeatedCopyCountsUp()
    {
        CaptureHarness h;
        Posts changed(NotificationName::clipboardChanged);
        const QDateTime first(QDate(2025, 1, 1), QTime(9, 0));
        Clock::setNowFunction([first] { return first; });
        h.copyText(QStringLiteral("same"));
        QCOMPARE(changed.seen.size(), 1);
        const QDateTime later = first.addSecs(90);
        Clock::setNowFunction([later] { return later; });
        QSignalSpy latest(h.monitor.get(), &ClipboardMonitor::latestItemChanged);
        h.copyText(QStringLiteral("same"));
        Clock::setNowFunction({});
        const auto clips = h.store.clips();
        QCOMPARE(clips.size(), 1);
        QCOMPARE(clips.first()->copyCount(), 1);
        QCOMPARE(clips.first()->timestamp(), later);
        QCOMPARE(clips.first()->lastCopyDate(), std::optional<QDateTime>(later));
        QCOMPARE(changed.seen.size(), 1);  // a duplicate is no new clip
        QCOMPARE(latest.count(), 1);
        QCOMPARE(h.monitor->latestItem()->id(), clips.first()->id());
        QCOMPARE(h.analytics.sent.last().name, QStringLiteral("duplicateDetected"));
        QCOMPARE(h.analytics.sent.last().parameters.value("type"), QStringLiteral("Text"));
    }

    void duplicatesAreLookedForAmongTheNewestOfTheSameKind()
    {
        CaptureHarness h;
        // The same words as rich text are another clip.
        h.copyText(QStringLiteral("words"));
        h.copy({{PasteboardType::rtf, "{\\rtf1 words}"}});
        QCOMPARE(h.store.clips().size(), 2);

        // A text that is 101st among the texts is stored again.
        {
            ModelContext context(*h.store.container);
            const QDateTime base = QDateTime::currentDateTime().addDays(-1);
            context.insert(textClip(QStringLiteral("old"), base));
            for (int i = 0; i < 100; ++i)
                context.insert(textClip(QStringLiteral("filler %1").arg(i), base.addSecs(i + 1)));
            context.save();
        }
        h.copyText(QStringLiteral("old"));
        int olds = 0;
        for (const auto &c : h.store.clips())
            olds += c->preview() == u"old";
        QCOMPARE(olds, 2);
    }

    void imagesAndFilesAreMatchedByPath()
    {
        QTemporaryDir dir;
        const QString a = dir.path() + QStringLiteral("/a.png"), b = dir.path() + QStringLiteral("/b.png");
        QImage image(12, 12, QImage::Format_RGB32);
        image.fill(Qt::red);
        QVERIFY(image.save(a) && image.save(b));
        const QString doc = dir.path() + QStringLiteral("/doc.txt");
        auto writeDoc = [&](const QByteArray &text) {
            QFile f(doc);
            return f.open(QIODevice::WriteOnly) && f.write(text) == text.size();
        };
        auto fileList = [](const QString &path) {
            return QList<Pasteboard::Entry>{{PasteboardType::fileURL, QUrl::fromLocalFile(path).toEncoded()}};
        };
        CaptureHarness h;
        h.copy(fileList(a));
        h.copy(fileList(b));  // equal bytes from another path: the same image
        QVERIFY(writeDoc("one"));
        h.copy(fileList(doc));
        QVERIFY(writeDoc("another content"));
        h.copy(fileList(doc));  // same path: the same file whatever it holds
        const auto clips = h.store.clips();
        QCOMPARE(clips.size(), 2);
        for (const auto &c : clips)
            QCOMPARE(c->copyCount(), 1);
    }

    void ignoredApplications_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("identifier");
        QTest::addColumn<bool>("ignored");
        const QString list = QStringLiteral(" org.example.Vault ,, \torg.example.Editor\t,");
        QTest::newRow("with spaces around") << list << "org.example.Vault" << true;
        QTest::newRow("with tabs around") << list << "org.example.Editor" << true;
        QTest::newRow("other case") << list << "org.example.vault" << false;
        QTest::newRow("part of an entry") << list << "org.example" << false;
        QTest::newRow("no identifier") << QStringLiteral(",,") << "" << false;
        QTest::newRow("empty list") << QString() << "org.example.Vault" << false;
    }
    void ignoredApplications()
    {
        QFETCH(QString, list);
        QFETCH(QString, identifier);
        QFETCH(bool, ignored);
        CaptureHarness h;
        if (!list.isNull())
            UserDefaults::standard().set(QStringLiteral("ignoredAppBundleIDs"), list);
        QCOMPARE(ClipboardMonitor::isAppIgnored(identifier), ignored);

        // A copy from there is dropped, even one that repeats a stored clip.
        h.workspace.setFront(RunningApp{identifier, QStringLiteral("Vault"), 77, 77, true});
        {
            ModelContext context(*h.store.container);
            context.insert(textClip(QStringLiteral("secret"), QDateTime::currentDateTime().addSecs(-60)));
            context.save();
        }
        qbtest::DiagnosticsCapture out;
        h.copyText(QStringLiteral("secret"));
        h.copyText(QStringLiteral("fresh"));
        const auto clips = h.store.clips();
        QCOMPARE(clips.size(), ignored ? 1 : 2);
        QCOMPARE(clips.last()->copyCount(), ignored ? 0 : 1);
        QCOMPARE(out.contains(QStringLiteral("Ignoring clipboard from: Vault")), ignored);
    }

    void copiesMarkedSecretByTheirOwnerAreNeitherKeptNorShown_data()
    {
        QTest::addColumn<QByteArray>("hint");  // empty: no hint on the clipboard
        QTest::addColumn<bool>("kept");
        QTest::newRow("secret") << QByteArray("secret") << false;
        QTest::newRow("secret with a line break") << QByteArray("secret\n") << false;
        QTest::newRow("another value") << QByteArray("public") << true;
        QTest::newRow("no hint") << QByteArray() << true;
    }
    void copiesMarkedSecretByTheirOwnerAreNeitherKeptNorShown()
    {
        QFETCH(QByteArray, hint);
        QFETCH(bool, kept);
        CaptureHarness h;
        UserDefaults::standard().set(QStringLiteral("showCopyNotification"), true);
        QList<Pasteboard::Entry> entries{{PasteboardType::utf8String, "correct horse battery staple"}};
        if (!hint.isEmpty())
            entries.append({PasteboardType::passwordManagerHint, hint});
        qbtest::DiagnosticsCapture out;
        h.copy(entries);
        QCoreApplication::processEvents();
        QCOMPARE(h.store.clips().size(), kept ? 1 : 0);
        QCOMPARE(h.notifier.shown.size(), kept ? 1 : 0);
        QCOMPARE(out.contains(QStringLiteral("⏭️ Skipping a copy its owner marked as secret")), !kept);
        for (const QString &line : out.lines())
            QVERIFY2(kept || !line.contains(QStringLiteral("horse")), qPrintable(line));
        if (!kept)
            QVERIFY(!h.monitor->latestItem());
    }

    void largeItems_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<bool>("skip");
        QTest::addColumn<bool>("stored");
        QTest::newRow("just below the threshold") << qint64(999999) << true << true;
        QTest::newRow("at the threshold, skipped") << qint64(1000000) << true << false;
        QTest::newRow("at the threshold, kept") << qint64(1000000) << false << true;
    }
    void largeItems()
    {
        QFETCH(qint64, size);
        QFETCH(bool, skip);
        QFETCH(bool, stored);
        QTemporaryDir dir;
        const QString path = dir.path() + QStringLiteral("/big.bin");
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly) && f.resize(size));
        }
        CaptureHarness h;
        UserDefaults::standard().set(QStringLiteral("skipLargeItems"), skip);
        Posts skipped(NotificationName::largeItemSkipped);
        qbtest::DiagnosticsCapture out;
        h.copy({{PasteboardType::fileURL, QUrl::fromLocalFile(path).toEncoded()}});
        QCOMPARE(h.store.clips().size(), stored ? 1 : 0);
        const bool large = size >= 1000000;
        QCOMPARE(out.contains(QStringLiteral("⚠️ Large clipboard item detected (1 MB)")), large);
        QCOMPARE(out.contains(QStringLiteral("⏭️ Skipping large item (skipLargeItems setting enabled)")), !stored);
        QCOMPARE(out.contains(QStringLiteral("📥 Storing large item (skipLargeItems setting disabled)")), large && stored);
        QVERIFY(skipped.seen.isEmpty());  // posted one turn later
        QCoreApplication::processEvents();
        QCOMPARE(skipped.seen.size(), stored ? 0 : 1);
        if (!stored) {
            QCOMPARE(skipped.seen.first().userInfo.value("size").toLongLong(), size);
            QCOMPARE(skipped.seen.first().userInfo.value("type").toString(), QStringLiteral("file"));
        }
    }

    void aLongDocumentIsReadOffTheMainThreadAndKeptInOrder_data()
    {
        QTest::addColumn<int>("bytes");
        QTest::addColumn<bool>("readInPlace");
        QTest::newRow("a short document is read at once") << 60 * 1024 << true;
        QTest::newRow("a long one on the worker") << 5 * 1000 * 1000 << false;
    }
    void aLongDocumentIsReadOffTheMainThreadAndKeptInOrder()
    {
        QFETCH(int, bytes);
        QFETCH(bool, readInPlace);
        CaptureHarness h;
        const QByteArray rtf = longRtf(bytes);
        h.pasteboard.setContents({{PasteboardType::rtf, rtf}});
        h.monitor->checkClipboard();
        // A long document is still being read when the check returns.
        QCOMPARE(h.monitor->isCapturing(), !readInPlace);
        QCOMPARE(h.store.clips().size(), readInPlace ? 1 : 0);
        QTest::qSleep(2);  // a later millisecond, without turning the event loop
        h.pasteboard.setContents({{PasteboardType::utf8String, "copied right after"}});
        h.monitor->checkClipboard();
        QVERIFY(h.settle());
        const auto clips = h.store.clips();
        QString text = QStringLiteral("Quarterly report\n");
        while (text.size() < 200)
            text += QStringLiteral("The figures for this quarter are better than last year's.\n");
        QCOMPARE(previews(clips), (QStringList{"copied right after", text.left(200).trimmed()}));
        QVERIFY(clips.last()->timestamp() < clips.first()->timestamp());
        const ClipboardItemPtr document = clips.last();
        if (readInPlace) {
            QCOMPARE(document->clipboardType(), ClipboardType::richText);
            QCOMPARE(document->content(), rtf);
        } else {
            // Over the text limit: kept as its plain text, cut.
            QCOMPARE(document->clipboardType(), ClipboardType::plainText);
            QVERIFY(document->isTruncated());
            QCOMPARE(document->originalSize(), std::optional<qint64>(rtf.size()));
            QVERIFY(document->size() <= ClipboardMonitor::maxTextContentSize);
        }
    }

    void aCopyTooLargeToReadIsTold_data()
    {
        QTest::addColumn<QStringList>("overLimit");
        QTest::addColumn<bool>("withText");        // a text offered beside it
        QTest::addColumn<QString>("setting");      // a setting switched on
        QTest::addColumn<int>("told");
        const QStringList png{PasteboardType::png};
        QTest::newRow("an image over the limit") << png << false << QString() << 1;
        QTest::newRow("a document over the limit") << QStringList{PasteboardType::rtf} << false << QString() << 1;
        QTest::newRow("the text beside it is kept") << png << true << QString() << 0;
        QTest::newRow("images are not copied anyway") << png << false << QStringLiteral("disableImageCopy") << 0;
        QTest::newRow("from an ignored application") << png << false << QStringLiteral("ignoredAppBundleIDs") << 0;
        QTest::newRow("nothing over the limit") << QStringList{} << false << QString() << 0;
    }
    void aCopyTooLargeToReadIsTold()
    {
        QFETCH(QStringList, overLimit);
        QFETCH(bool, withText);
        QFETCH(QString, setting);
        QFETCH(int, told);
        CaptureHarness h;
        switchOn(setting);
        // The backend left the large type out; what else was offered is there.
        h.pasteboard.overLimit = overLimit;
        QList<Pasteboard::Entry> entries{{QStringLiteral("x-special/other"), "x"}};
        if (withText)
            entries.append({PasteboardType::utf8String, "the alt text"});
        h.copy(entries);
        QCOMPARE(h.store.clips().size(), withText ? 1 : 0);
        QCOMPARE(h.notifier.shown.size(), told);
        if (told) {
            QCOMPARE(h.notifier.shown.first().title, QStringLiteral("Quillbox couldn’t keep a copy"));
            QCOMPARE(h.notifier.shown.first().body,
                     QStringLiteral("The copy was not kept: it is larger than the 64 MB Quillbox reads from the clipboard."));
        }
    }

    void aCopyTooLargeToReadIsToldOnceUntilOneIsKept()
    {
        CaptureHarness h;
        h.pasteboard.overLimit = {PasteboardType::png};
        qbtest::DiagnosticsCapture out;
        h.copy({});
        h.copy({});
        QCOMPARE(h.notifier.shown.size(), 1);
        QCOMPARE(out.lines().filter(QStringLiteral("⏭️ Not keeping a copy too large to read: image/png")).size(), 2);
        h.pasteboard.overLimit.clear();
        h.copyText(QStringLiteral("kept"));
        QCOMPARE(h.store.clips().size(), 1);
        h.pasteboard.overLimit = {PasteboardType::png};
        h.copy({});
        QCOMPARE(h.notifier.shown.size(), 2);
    }

    // A copy replaced before any of it could be read is told, once for each
    // such copy, naming its program and nothing of what it held; not while
    // recording is paused, nor for a program on the ignore list.
    void aCopyReplacedBeforeItCouldBeReadIsTold_data()
    {
        QTest::addColumn<QString>("setting");  // a setting switched on
        QTest::addColumn<int>("told");
        QTest::newRow("each lost copy") << QString() << 2;
        QTest::newRow("recording paused") << QStringLiteral("monitoringPaused") << 0;
        QTest::newRow("from an ignored application") << QStringLiteral("ignoredAppBundleIDs") << 0;
    }
    void aCopyReplacedBeforeItCouldBeReadIsTold()
    {
        QFETCH(QString, setting);
        QFETCH(int, told);
        CaptureHarness h;
        switchOn(setting);
        qbtest::DiagnosticsCapture out;
        for (int lost = 0; lost < 2; ++lost) {
            h.pasteboard.loseCopy();
            h.monitor->checkClipboard();
        }
        QVERIFY(h.settle());
        QVERIFY(h.store.clips().isEmpty());
        QCOMPARE(h.notifier.shown.size(), told);
        QCOMPARE(out.lines().filter(QStringLiteral("⏭️ A copy was replaced before it could be read")).size(), told);
        for (const auto &shown : std::as_const(h.notifier.shown)) {
            QCOMPARE(shown.title, QStringLiteral("Quillbox couldn’t keep a copy"));
            QCOMPARE(shown.body, QStringLiteral("A copy from Text Editor was replaced before Quillbox could read it."));
        }
        // A copy read as usual afterwards is kept, and told of no more.
        if (setting.isEmpty()) {
            h.copyText(QStringLiteral("read whole"));
            QCOMPARE(previews(h.store.clips()), QStringList{"read whole"});
            QCOMPARE(h.notifier.shown.size(), told);
        }
    }

    void aLargeRepeatIsCountedUpEvenWhenLargeItemsAreSkipped()
    {
        QTemporaryDir dir;
        const QString path = dir.path() + QStringLiteral("/big.bin");
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly) && f.resize(2000000));
        }
        CaptureHarness h;
        const QList<Pasteboard::Entry> entries{{PasteboardType::fileURL, QUrl::fromLocalFile(path).toEncoded()}};
        h.copy(entries);
        UserDefaults::standard().set(QStringLiteral("skipLargeItems"), true);
        h.copy(entries);
        QCOMPARE(h.store.clips().size(), 1);
        QCOMPARE(h.store.clips().first()->copyCount(), 1);
    }

    // A clipboard that reports every change is looked at only when it does;
    // one that cannot is polled.
    void changesAreSeenWithoutAPollWhenTheClipboardReportsThem_data()
    {
        QTest::addColumn<bool>("reports");
        QTest::newRow("reported") << true;
        QTest::newRow("not reported") << false;
    }
    void changesAreSeenWithoutAPollWhenTheClipboardReportsThem()
    {
        QFETCH(bool, reports);
        CaptureHarness h;
        h.pasteboard.reportsEveryChange = reports;
        h.monitor->startMonitoring();
        QVERIFY(h.monitor->isMonitoring());
        QCOMPARE(h.monitor->isPolling(), !reports);
        const QList<Pasteboard::Entry> text{{PasteboardType::utf8String, QByteArray("copied")}};
        if (reports)
            h.pasteboard.setContents(text);
        else
            h.pasteboard.setContentsSilently(text);
        QTRY_COMPARE(previews(h.store.clips()), QStringList{"copied"});
        h.monitor->stopMonitoring();
        QVERIFY(!h.monitor->isMonitoring());
        QVERIFY(!h.monitor->isPolling());
    }

    // A copy made while the own-write mark is set is not lost when nothing
    // polls: it is looked at once the mark is gone.
    void aCopyDuringTheOwnWriteMarkIsCapturedWithoutAPoll()
    {
        CaptureHarness h;
        h.monitor->startMonitoring();
        QVERIFY(h.monitor->writeInternalCopy({{PasteboardType::utf8String, QByteArray("own write")}}));
        h.pasteboard.setText(QStringLiteral("while marked"));
        // Nothing is kept while the mark stands, however long it does.
        QVERIFY(h.monitor->isInternalCopy());
        bool keptWhileMarked = false;
        QVERIFY(QTest::qWaitFor([&] {
            if (!h.monitor->isInternalCopy())
                return true;
            keptWhileMarked = keptWhileMarked || !h.store.clips().isEmpty();
            return false;
        }, 5000));
        QVERIFY(!keptWhileMarked);
        QTRY_COMPARE(previews(h.store.clips()), QStringList{"while marked"});
        QVERIFY(!h.monitor->isPolling());
    }

    void ownWriteMarkHoldsOffOneTick()
    {
        CaptureHarness h;
        h.monitor->syncChangeCount();
        h.copyText(QStringLiteral("while marked"));
        QVERIFY(h.store.clips().isEmpty());
        QTRY_VERIFY(!h.monitor->isInternalCopy());
        h.monitor->checkClipboard();
        QCOMPARE(previews(h.store.clips()), QStringList{"while marked"});
    }

    void sourcePage_data()
    {
        QTest::addColumn<QString>("browser");
        QTest::addColumn<QList<Pasteboard::Entry>>("extra");
        QTest::addColumn<QString>("shown");  // what the browser's window shows
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("readerAsked");
        const QByteArray page = "https://example.org/article";
        QTest::newRow("Chromium puts it on the clipboard")
            << "google-chrome" << QList<Pasteboard::Entry>{{PasteboardType::chromiumSourceURL, page}}
            << "https://elsewhere.example/" << QString(page) << false;
        QTest::newRow("Firefox puts it on the clipboard")
            << "firefox" << QList<Pasteboard::Entry>{{PasteboardType::mozillaSourceURL,
                                                    QByteArray(reinterpret_cast<const char *>(u"https://example.org/ff"), 44)}}
            << "" << "https://example.org/ff" << false;
        QTest::newRow("no address there: the window is read")
            << "google-chrome" << QList<Pasteboard::Entry>{{PasteboardType::chromiumSourceURL, "not an address"}}
            << "example.org/shown" << "https://example.org/shown" << true;
        QTest::newRow("a file address is refused")
            << "google-chrome" << QList<Pasteboard::Entry>{{PasteboardType::chromiumSourceURL, "file:///etc/passwd"}}
            << "" << "" << true;
        QTest::newRow("not a browser") << "org.example.Editor" << QList<Pasteboard::Entry>{} << "https://x.example/"
                                       << "" << false;
        QTest::newRow("search phrase in the address bar") << "firefox" << QList<Pasteboard::Entry>{}
                                                          << "best pizza nearby" << "" << true;
    }
    void sourcePage()
    {
        QFETCH(QString, browser);
        QFETCH(QList<Pasteboard::Entry>, extra);
        QFETCH(QString, shown);
        QFETCH(QString, expected);
        QFETCH(bool, readerAsked);
        CaptureHarness h;
        // On a busy machine the reader may start late: the copy waits for it.
        h.monitor->sourcePageWaitMs = 60000;
        h.workspace.setFront(RunningApp{browser, QStringLiteral("Browser"), 321, 5, true});
        h.reader.addresses.insert(browser, shown);
        QList<Pasteboard::Entry> entries{{PasteboardType::utf8String, "copied words"}};
        entries += extra;
        h.copy(entries);
        QVERIFY(desktop::waitUntil([&] { return h.store.clips().size() == 1; }, desktop::kWaitMs));
        QCOMPARE(h.store.clips().first()->sourceURL().value_or(QString()), expected);
        QCOMPARE(!h.reader.asked.isEmpty(), readerAsked);
    }

    void aSlowBrowserDoesNotHoldUpTheCapture()
    {
        CaptureHarness h;
        h.workspace.setFront(RunningApp{QStringLiteral("firefox"), QStringLiteral("Firefox"), 321, 5, true});
        h.reader.addresses.insert(QStringLiteral("firefox"), QStringLiteral("https://late.example.org"));
        h.reader.delayMs = 5000;
        h.copyText(QStringLiteral("from a hung browser"));
        QVERIFY(h.store.clips().isEmpty());  // waits for the page address
        h.workspace.setFront(CaptureHarness::editor());
        h.copyText(QStringLiteral("meanwhile"));  // the poll goes on
        QCOMPARE(previews(h.store.clips()), QStringList{"meanwhile"});
        QVERIFY(desktop::waitUntil([&] { return h.store.clips().size() == 2; }, desktop::kWaitMs));
        const auto clips = h.store.clips();
        for (const auto &c : clips)
            QVERIFY(!c->sourceURL());
    }

    // The program quits (or a test ends) while a browser that does not answer
    // is read for a copy's page: the read ends before the monitor has gone,
    // and so before the reader goes.
    void aReadOfAPageEndsBeforeTheMonitorGoes()
    {
        auto record = std::make_shared<UnansweringBrowser::Record>();
        {
            CaptureHarness h;
            UnansweringBrowser browser(record);
            ScopedService<BrowserAddressReader> installed(&browser);
            h.workspace.setFront(RunningApp{QStringLiteral("firefox"), QStringLiteral("Firefox"), 321, 5, true});
            h.copyText(QStringLiteral("from a hung browser"));
            QVERIFY(desktop::waitUntil([&] { return record->begun == 1; }));
            h.monitor.reset();
            QCOMPARE(record->reading.load(), 0);
        }
        QVERIFY(!record->goneWhileRead);
    }

    // A quit while a copy waits for a browser that does not answer keeps the
    // copy, without its page, before the program ends; the late answer does
    // not store it twice.
    void aCopyWaitingForItsPageIsKeptAtAQuit()
    {
        auto record = std::make_shared<UnansweringBrowser::Record>();
        CaptureHarness h;
        UnansweringBrowser browser(record);
        ScopedService<BrowserAddressReader> installed(&browser);
        h.monitor->sourcePageWaitMs = 60000;
        h.workspace.setFront(RunningApp{QStringLiteral("firefox"), QStringLiteral("Firefox"), 321, 5, true});
        h.copyText(QStringLiteral("copied before the quit"));
        QVERIFY(desktop::waitUntil([&] { return record->begun == 1; }));
        QVERIFY(h.store.clips().isEmpty());
        h.monitor->stopMonitoring();
        QCOMPARE(previews(h.store.clips()), QStringList{"copied before the quit"});
        QCOMPARE(h.store.clips().first()->sourceURL(), std::nullopt);
        BrowserURLResolver::endReads();
        QVERIFY(qbtest::timersStartedBeforeHaveRun());
        QCoreApplication::processEvents();
        QCOMPARE(h.store.clips().size(), 1);
    }
};

QB_TEST(TestCaptureMonitor)
#include "tst_monitor.moc"
