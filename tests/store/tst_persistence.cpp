#include "TestSupport.h"

#include "StoreTestSupport.h"

#include "Dates.h"
#include "ImageCompression.h"
#include "PersistenceService.h"
#include "PngWriter.h"
#include "RetentionSweep.h"
#include "StoreConnection.h"
#include "UserDefaults.h"

#include <QBuffer>
#include <QColorSpace>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QThread>
#include <QtEndian>

#include <sqlite3.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>

namespace {
const QDateTime baseTime(QDate(2024, 5, 1), QTime(12, 0));
// The bound of a wait for what another thread does.
constexpr int kWaitMs = 30000;
// The retention's deletion a clip a transaction, each told of at once (the
// batches stay as they are set, however long a transaction takes).
const RetentionSweep::Pace kClipAtATime{.firstBatch = 1, .largestBatch = 1, .transactionMs = 3600000, .tellEveryMs = 0};

// `count` clips of some 2 KB each, all past any retention period, saved and
// written back so that the log starts empty.
void fillOldPaddedClips(TempStore &store, int count)
{
    ModelContext context(*store.container);
    const QDateTime old = Clock::now().addDays(-100);
    const QString padding(2000, u'x');
    for (int i = 0; i < count; ++i)
        context.insert(textClip(QStringLiteral("old %1 ").arg(i) + padding, old.addSecs(i)));
    context.save();
    store.container->checkpoint();
}

QImage noise(int size)
{
    QImage image(size, size, QImage::Format_RGB32);
    QRandomGenerator rng(7);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            image.setPixel(x, y, rng.generate());
    return image;
}
// Large pictures of three kinds, 1600 × 1100 pixels: a desktop with windows
// of text, a screen of gradients and fine pattern under panels of text, and
// noise with a transparent corner.
QImage largePicture(int kind)
{
    QImage image(1600, 1100, kind == 2 ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    image.fill(QColor(236, 236, 236));
    QRandomGenerator rng(11);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<quint32 *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (kind == 1)
                line[x] = 0xff000000u | (quint32(x * 255 / 1600) << 16) | (quint32(y * 255 / 1100) << 8) | quint32((x ^ y) & 0x3f);
            else if (kind == 2)
                line[x] = (x < 400 && y < 300) ? 0u : (0xff000000u | (rng.generate() & 0xffffff));
        }
    }
    if (kind != 2) {
        QPainter p(&image);
        QFont font;
        font.setPixelSize(15);
        p.setFont(font);
        for (int w = 0; w < 5; ++w) {
            const QRect window(40 + w * 300, 60 + w * 90, 700, 600);
            p.fillRect(window, kind == 0 ? QColor(Qt::white) : QColor::fromHsv(w * 60, 60, 240));
            for (int l = 0; l < 34; ++l)
                p.drawText(window.adjusted(10, 10 + l * 17, 0, 0), QStringLiteral("return value %1; // line of window %2").arg(l).arg(w));
        }
    }
    return image;
}

QByteArray encoded(const QImage &image, const char *format, int quality)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(quality);
    writer.write(image);
    return bytes;
}

// The PNG of a picture as the store keeps it.
QByteArray pngOf(const QImage &image)
{
    return PngWriter::encode(image).value_or(encoded(image, "png", -1));
}

// Every attempt made in full: PNG, then JPEG at 80 down to 10.
QByteArray compressedTheLongWay(const QImage &image, qint64 budget)
{
    const QByteArray png = pngOf(image);
    if (png.size() <= budget)
        return png;
    QImage opaque(image.size(), QImage::Format_RGB32);
    opaque.fill(Qt::white);
    QPainter(&opaque).drawImage(0, 0, image);
    QByteArray jpeg;
    for (int quality = 80; quality >= 10; quality -= 10) {
        jpeg = encoded(opaque, "jpeg", quality);
        if (jpeg.size() <= budget)
            break;
    }
    return jpeg;
}

quint32 crc32(const QByteArray &bytes)
{
    quint32 crc = 0xFFFFFFFFu;
    for (char c : bytes) {
        crc ^= uchar(c);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}
} // namespace

class TestPersistenceService : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void cleanup() { UserDefaults::standard().clear(); }

    void trimToTheItemLimit_data()
    {
        QTest::addColumn<QVariant>("maxItems");  // invalid: the key is absent
        QTest::addColumn<int>("unpinned");
        QTest::addColumn<int>("pinned");
        QTest::addColumn<int>("remainingUnpinned");
        QTest::newRow("over the limit") << QVariant(250) << 300 << 40 << 250;
        QTest::newRow("exactly the limit") << QVariant(250) << 250 << 0 << 250;
        QTest::newRow("absent") << QVariant() << 30 << 0 << 30;
        QTest::newRow("zero") << QVariant(0) << 30 << 0 << 30;
        QTest::newRow("negative") << QVariant(-5) << 30 << 0 << 30;
        QTest::newRow("value the settings do not offer") << QVariant(10) << 30 << 5 << 10;
        // A value of another kind is no limit: it never trims to one clip.
        QTest::newRow("bool") << QVariant(true) << 30 << 0 << 30;
        QTest::newRow("bool as file text") << QVariant(QStringLiteral("true")) << 30 << 0 << 30;
        QTest::newRow("fraction") << QVariant(1.9) << 30 << 0 << 30;
        QTest::newRow("fraction as file text") << QVariant(QStringLiteral("1.9")) << 30 << 0 << 30;
        QTest::newRow("limit as file text") << QVariant(QStringLiteral("10")) << 30 << 0 << 10;
        QTest::newRow("all pinned") << QVariant(250) << 0 << 400 << 0;
    }
    void trimToTheItemLimit()
    {
        QFETCH(QVariant, maxItems);
        QFETCH(int, unpinned);
        QFETCH(int, pinned);
        QFETCH(int, remainingUnpinned);
        if (maxItems.isValid())
            UserDefaults::standard().set(QStringLiteral("maxItems"), maxItems);
        TempStore store;
        ModelContext context(*store.container);
        // Pinned clips are the oldest of all, and still stay.
        for (int i = 0; i < pinned; ++i) {
            auto clip = textClip(QStringLiteral("pinned %1").arg(i), baseTime.addDays(-1000 + i));
            clip->setIsPinned(true);
            context.insert(clip);
        }
        for (int i = 0; i < unpinned; ++i)
            context.insert(textClip(QString::number(i), baseTime.addSecs(i)));
        context.save();

        QSignalSpy saves(&context, &ModelContext::didSave);
        PersistenceService(context).cleanupOldItems();
        QCOMPARE(saves.size(), remainingUnpinned < unpinned ? 1 : 0);

        ModelContext reader(*store.container);
        FetchDescriptor<ClipboardItem> d;
        d.predicate = ClipboardItem::Fields::isPinned == false;
        d.sortBy = {ClipboardItem::Fields::timestamp};
        const auto left = reader.fetch(d);
        QCOMPARE(left.size(), remainingUnpinned);
        if (!left.isEmpty())
            QCOMPARE(left.first()->preview(), QString::number(unpinned - remainingUnpinned));
        d.predicate = ClipboardItem::Fields::isPinned == true;
        QCOMPARE(reader.fetchCount(d), pinned);
    }

    // A secret deleted in any way (not only by the expiry sweep) is gone from
    // the store file and its write-ahead log once the deletion is saved.
    void aDeletedSecretLeavesNoTraceInTheLog_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("trimmed by maxItems") << "trim";
        QTest::newRow("deleted by hand") << "remove";
        QTest::newRow("deleted with others") << "remove all";
    }
    void aDeletedSecretLeavesNoTraceInTheLog()
    {
        QFETCH(QString, how);
        TempStore store;
        ModelContext context(*store.container);
        auto secret = textClip(QStringLiteral("password: zebra-umbrella-42"), baseTime);
        secret->setMaskMode(QStringLiteral("listAndPreviews"));
        context.insert(secret);
        for (int i = 0; i < 20; ++i)
            context.insert(textClip(QStringLiteral("ordinary clip %1").arg(i), baseTime.addSecs(i + 1)));
        context.save();
        QVERIFY(store.filesHold("zebra-umbrella-42"));

        if (how == u"trim") {
            UserDefaults::standard().set(QStringLiteral("maxItems"), 20);
            PersistenceService(context).saveClipboardItem(textClip(QStringLiteral("newest clip"), baseTime.addSecs(100)));
        } else if (how == u"remove") {
            context.remove(secret);
            context.save();
        } else {
            for (const auto &clip : context.fetch<ClipboardItem>())
                context.remove(clip);
            context.save();
        }

        ModelContext reader(*store.container);
        QVERIFY(!previews(reader.fetch<ClipboardItem>()).contains(QStringLiteral("password: zebra-umbrella-42")));
        QTRY_VERIFY(!store.container->logHoldsDeleted());
        QVERIFY(!store.filesHold("zebra-umbrella-42"));
        QCOMPARE(QFileInfo(store.path() + QStringLiteral("-wal")).size(), 0);
    }

    // As the launch runs it, off the main thread: a clip a batch here.
    void retentionCountsCalendarDays()
    {
        // Tests run in Europe/Berlin: 30 days before 15 April crosses the
        // change to summer time, so the cut-off is 12:00, not 11:00.
        const QDateTime now(QDate(2024, 4, 15), QTime(12, 0));
        Clock::setNowFunction([now] { return now; });
        const QDateTime cutoff(QDate(2024, 3, 16), QTime(12, 0));
        TempStore store;
        ModelContext context(*store.container);
        context.insert(textClip(QStringLiteral("at the cut-off"), cutoff));
        context.insert(textClip(QStringLiteral("one second older"), cutoff.addSecs(-1)));
        const auto oldest = textClip(QStringLiteral("an hour older"), cutoff.addSecs(-3600));
        context.insert(oldest);
        auto pinned = textClip(QStringLiteral("pinned"), cutoff.addDays(-400));
        pinned->setIsPinned(true);
        context.insert(pinned);
        context.save();

        // Each batch is told of as a save's deletions, the oldest first.
        const std::atomic<bool> cancelled{false};
        QList<QList<QUuid>> batches;
        QList<bool> masked;
        const auto told = [&](const ModelChanges &changes, bool anyMasked) {
            batches.append(changes.ids(ClipboardItem::schema().name, ModelChange::Deleted));
            masked.append(anyMasked);
        };
        PersistenceService service(context);
        const auto deleteOld = [&] {
            RetentionSweep::deleteItemsOlderThan(store.container->connection(), 30, cancelled, told, kClipAtATime);
        };
        qbtest::DiagnosticsCapture out;
        deleteOld();
        QCOMPARE(out.lines(), QStringList{QStringLiteral("Deleted 2 items older than 30 days")});
        QCOMPARE(previews(service.fetchAllItems()), (QStringList{"at the cut-off", "pinned"}));
        QCOMPARE(batches.size(), 2);
        QCOMPARE(batches.first(), QList<QUuid>{oldest->id()});
        QCOMPARE(batches.last().size(), 1);
        QCOMPARE(masked, (QList<bool>{false, false}));

        out.clear();
        batches.clear();
        deleteOld();
        QVERIFY(out.lines().isEmpty());
        QVERIFY(batches.isEmpty());
        Clock::setNowFunction({});
    }

    // The log keeps no copy of a masked clip the deletion took: it is emptied
    // before the deletion is told of; only when a reader keeps it from being
    // emptied is the masked clip told of, for the caller to go on trying. A
    // stop asked for between batches leaves the rest for later.
    void retentionEmptiesTheLogOfMaskedClipsAndStops_data()
    {
        QTest::addColumn<bool>("readerHolds");
        QTest::newRow("no reader") << false;
        QTest::newRow("a reader holds the log") << true;
    }

    void retentionEmptiesTheLogOfMaskedClipsAndStops()
    {
        QFETCH(bool, readerHolds);
        TempStore store;
        ModelContext context(*store.container);
        const QDateTime old = Clock::now().addDays(-100);
        auto secret = textClip(QStringLiteral("token abc"), old.addSecs(-10));
        secret->setMaskMode(QStringLiteral("full"));
        context.insert(secret);
        for (int i = 0; i < 4; ++i)
            context.insert(textClip(QStringLiteral("old %1").arg(i), old.addSecs(i)));
        context.save();

        std::unique_ptr<SQLite::Database> reader;
        if (readerHolds) {
            reader = std::make_unique<SQLite::Database>(store.path().toStdString(), SQLite::OPEN_READONLY);
            reader->exec("BEGIN");
            QCOMPARE(reader->execAndGet("SELECT COUNT(*) FROM ZCLIPBOARDITEM").getInt(), 5);
        }
        const QString log = store.path() + QStringLiteral("-wal");
        std::atomic<bool> cancelled{false};
        QList<bool> masked;
        QList<qint64> logSizes;
        const auto told = [&](const ModelChanges &, bool anyMasked) {
            masked.append(anyMasked);
            logSizes.append(QFileInfo(log).size());
            cancelled = masked.size() == 2;
        };
        RetentionSweep::Pace twoAtATime = kClipAtATime;
        twoAtATime.firstBatch = twoAtATime.largestBatch = 2;
        QCOMPARE(RetentionSweep::deleteItemsOlderThan(store.container->connection(), 30, cancelled, told, twoAtATime),
                 4);
        QCOMPARE(masked, (QList<bool>{readerHolds, false}));
        if (!readerHolds)
            QCOMPARE(logSizes.first(), 0);
        reader.reset();
        QCOMPARE(previews(context.fetch<ClipboardItem>()), QStringList{"old 3"});
    }

    // The deletion writes on a connection of its own: the container's stays
    // free for the main thread's reads and saves all along (here it is held
    // throughout, as a long read on the main thread holds it).
    void retentionNeverHoldsTheContainersConnection()
    {
        TempStore store;
        ModelContext context(*store.container);
        const QDateTime old = Clock::now().addDays(-100);
        for (int i = 0; i < 300; ++i)
            context.insert(textClip(QStringLiteral("old %1").arg(i), old.addSecs(i)));
        context.insert(textClip(QStringLiteral("new")));
        context.save();

        const std::shared_ptr<StoreConnection> connection = store.container->connection();
        std::atomic<bool> cancelled{false};
        std::atomic<qint64> deleted{-1};
        std::atomic<qint64> told{0};
        RetentionSweep::Pace pace = kClipAtATime;
        pace.firstBatch = pace.largestBatch = 16;
        std::unique_ptr<QThread> worker(QThread::create([&] {
            deleted = RetentionSweep::deleteItemsOlderThan(
                connection, 30, cancelled, [&](const ModelChanges &changes, bool) { told += changes.changes.size(); },
                pace);
        }));
        bool ended = false;
        {
            QMutexLocker held(&connection->mutex);
            worker->start();
            ended = worker->wait(QDeadlineTimer(kWaitMs));
            cancelled = true;
        }
        worker->wait();
        QVERIFY2(ended, "the deletion waited for the container's connection");
        QCOMPARE(deleted.load(), 300);
        QCOMPARE(told.load(), 300);
        QCOMPARE(previews(context.fetch<ClipboardItem>()), QStringList{"new"});
    }

    // The deletion writes the log back into the store as it goes, so that
    // the log never holds much more than the limit; while a reader keeps it
    // from being emptied, the deletion waits for the reader (and a stop ends
    // the wait), then goes on.
    void retentionKeepsTheLogSmall()
    {
        TempStore store;
        fillOldPaddedClips(store, 4000);
        const QString log = store.path() + QStringLiteral("-wal");
        RetentionSweep::Pace pace = kClipAtATime;
        pace.firstBatch = pace.largestBatch = 20;
        pace.logLimitBytes = 512 << 10;
        // The log is looked at after each transaction, which adds less than
        // the limit (20 clips of 2 KB and their index entries: some 60 pages).
        const qint64 bound = 2 * pace.logLimitBytes;
        std::atomic<qint64> largestLog{0};
        std::atomic<qint64> told{0};
        // Read only while no sweep runs.
        QList<qint64> logSizes;
        const auto tell = [&](const ModelChanges &changes, bool) {
            told += changes.changes.size();
            logSizes.append(QFileInfo(log).size());
            largestLog = std::max(largestLog.load(), logSizes.last());
        };
        std::atomic<bool> cancelled{false};
        std::atomic<qint64> deleted{-1};
        const auto sweep = [&] {
            deleted = -1;
            return std::unique_ptr<QThread>(QThread::create([&] {
                deleted =
                    RetentionSweep::deleteItemsOlderThan(store.container->connection(), 30, cancelled, tell, pace);
            }));
        };

        // A reader holds what the log held as it began.
        {
            SQLite::Database reader(store.path().toStdString(), SQLite::OPEN_READONLY);
            reader.exec("BEGIN");
            QCOMPARE(reader.execAndGet("SELECT COUNT(*) FROM ZCLIPBOARDITEM").getInt(), 4000);
            std::unique_ptr<QThread> worker = sweep();
            worker->start();
            QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(log).size() >= pace.logLimitBytes, kWaitMs);
            // Meanwhile the log stays as it is (a deletion that went on would
            // soon have it many times the limit).
            static_cast<void>(QTest::qWaitFor([&] { return QFileInfo(log).size() > 4 * pace.logLimitBytes; }, 500));
            cancelled = true;
            QVERIFY(worker->wait(QDeadlineTimer(kWaitMs)));
            QVERIFY(deleted > 0);
            QVERIFY(deleted < 4000);
            QCOMPARE(told.load(), deleted.load());
            QVERIFY2(QFileInfo(log).size() <= bound, qPrintable(QString::number(QFileInfo(log).size())));
        }
        // Without it, the deletion goes on to the end, first emptying the
        // log the stopped one left over the limit.
        QVERIFY(QFileInfo(log).size() >= pace.logLimitBytes);
        const qsizetype firstTold = logSizes.size();
        const qint64 before = told;
        cancelled = false;
        std::unique_ptr<QThread> worker = sweep();
        worker->start();
        QVERIFY(worker->wait(QDeadlineTimer(kWaitMs * 4)));
        QCOMPARE(deleted.load() + before, 4000);
        QCOMPARE(told.load(), 4000);
        QVERIFY(logSizes.size() > firstTold);
        QVERIFY2(logSizes.at(firstTold) < pace.logLimitBytes, qPrintable(QString::number(logSizes.at(firstTold))));
        QVERIFY2(largestLog <= bound, qPrintable(QString::number(largestLog)));
        ModelContext reader(*store.container);
        QCOMPARE(reader.fetchCount(FetchDescriptor<ClipboardItem>()), 0);
    }

    // While another connection writes the log back (here another process
    // holding the write-back's lock), the log's size cannot be read: SQLite
    // answers busy and -1 frames. The deletion waits to look again rather
    // than going on as if the log were small.
    void retentionLooksAtTheLogAgainAfterAnotherWriteBack()
    {
        TempStore store;
        fillOldPaddedClips(store, 400);
        const QString log = store.path() + QStringLiteral("-wal");
        RetentionSweep::Pace pace = kClipAtATime;
        pace.firstBatch = pace.largestBatch = 20;
        pace.logLimitBytes = 64 << 10;
        {
            ModelContext context(*store.container);
            const QString padding(2000, u'x');
            for (int i = 0; i < 100; ++i)
                context.insert(textClip(QStringLiteral("later %1 ").arg(i) + padding, Clock::now().addDays(-50)));
            context.save();
        }
        QVERIFY(QFileInfo(log).size() > pace.logLimitBytes);

        // The write-back's lock is byte 121 of the shared-memory file.
        const QByteArray shm = (store.path() + QStringLiteral("-shm")).toLocal8Bit();
        int toHolder[2];
        int fromHolder[2];
        QCOMPARE(pipe(toHolder), 0);
        QCOMPARE(pipe(fromHolder), 0);
        const pid_t holder = fork();
        QVERIFY(holder >= 0);
        if (holder == 0) {
            const int fd = open(shm.constData(), O_RDWR);
            struct flock lock = {};
            lock.l_type = F_WRLCK;
            lock.l_whence = SEEK_SET;
            lock.l_start = 121;
            lock.l_len = 1;
            char c = fd >= 0 && fcntl(fd, F_SETLK, &lock) == 0 ? 'y' : 'n';
            if (write(fromHolder[1], &c, 1) != 1 || read(toHolder[0], &c, 1) < 0)
                _exit(1);
            _exit(0);
        }
        const auto letGo = qScopeGuard([&] {
            const char c = 'x';
            static_cast<void>(write(toHolder[1], &c, 1));
            waitpid(holder, nullptr, 0);
            for (int fd : {toHolder[0], toHolder[1], fromHolder[0], fromHolder[1]})
                close(fd);
        });
        char locked = 0;
        QCOMPARE(read(fromHolder[0], &locked, 1), 1);
        QCOMPARE(locked, 'y');
        int logFrames = 0;
        int copiedFrames = 0;
        sqlite3 *db = store.container->connection()->db->getHandle();
        QCOMPARE(sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logFrames, &copiedFrames),
                 SQLITE_BUSY);
        QCOMPARE(logFrames, -1);

        std::atomic<qint64> told{0};
        std::atomic<bool> cancelled{false};
        std::atomic<qint64> deleted{-1};
        std::unique_ptr<QThread> worker(QThread::create([&] {
            deleted = RetentionSweep::deleteItemsOlderThan(
                store.container->connection(), 30, cancelled,
                [&](const ModelChanges &changes, bool) { told += changes.changes.size(); }, pace);
        }));
        worker->start();
        // Meanwhile nothing is deleted (a deletion that went on would soon
        // have told of some).
        static_cast<void>(QTest::qWaitFor([&] { return told > 0; }, 500));
        QCOMPARE(told.load(), 0);

        // Once the write-back is done, the log is emptied and the deletion
        // goes on to the end.
        const char c = 'x';
        QCOMPARE(write(toHolder[1], &c, 1), 1);
        QVERIFY(worker->wait(QDeadlineTimer(kWaitMs * 4)));
        QCOMPARE(deleted.load(), 500);
        QCOMPARE(told.load(), 500);
    }

    // Emptying the log takes the writers' lock: while a save of the
    // container waits for the lock, the deletion does not try, also once the
    // reader that kept the log from being emptied has gone; it empties the
    // log and goes on once the save has gone first.
    void retentionLetsAWaitingSaveGoFirst()
    {
        TempStore store;
        fillOldPaddedClips(store, 400);
        const QString log = store.path() + QStringLiteral("-wal");
        const std::shared_ptr<StoreConnection> connection = store.container->connection();
        RetentionSweep::Pace pace = kClipAtATime;
        pace.firstBatch = pace.largestBatch = 20;
        pace.logLimitBytes = 64 << 10;
        std::atomic<bool> cancelled{false};
        std::atomic<qint64> deleted{-1};
        std::unique_ptr<QThread> worker(QThread::create([&] {
            deleted = RetentionSweep::deleteItemsOlderThan(connection, 30, cancelled, [](const ModelChanges &, bool) {},
                                                           pace);
        }));
        // A save of the container waits for the lock until told otherwise
        // (its wait tells so every millisecond).
        const auto saveWaits = [&connection](bool waits) {
            connection->lastBlockedAt = waits ? std::numeric_limits<qint64>::max() : 0;
        };
        const auto stop = qScopeGuard([&] {
            saveWaits(false);
            cancelled = true;
            worker->wait();
        });
        {
            SQLite::Database reader(store.path().toStdString(), SQLite::OPEN_READONLY);
            reader.exec("BEGIN");
            QCOMPARE(reader.execAndGet("SELECT COUNT(*) FROM ZCLIPBOARDITEM").getInt(), 400);
            worker->start();
            QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(log).size() >= pace.logLimitBytes, kWaitMs);
            saveWaits(true);
        }
        // The reader has gone; the save still waits.
        const bool emptied = QTest::qWaitFor([&] { return QFileInfo(log).size() < pace.logLimitBytes; }, 300);
        QVERIFY2(!emptied, "the log was emptied while a save waited for the lock");
        saveWaits(false);
        QVERIFY(worker->wait(QDeadlineTimer(kWaitMs)));
        QCOMPARE(deleted.load(), 400);
        ModelContext reader(*store.container);
        QCOMPARE(reader.fetchCount(FetchDescriptor<ClipboardItem>()), 0);
    }

    void duplicateCandidatesAreNewestOfOneType()
    {
        TempStore store;
        ModelContext context(*store.container);
        for (int i = 0; i < 6; ++i)
            context.insert(textClip(QString::number(i), baseTime.addSecs(i), i % 2 ? ClipboardType::link : ClipboardType::plainText));
        context.save();
        QCOMPARE(previews(PersistenceService(context).fetchRecentDuplicateCandidates(QStringLiteral("link"), 2)),
                 (QStringList{"5", "3"}));
        QVERIFY(PersistenceService(context).fetchRecentDuplicateCandidates(QStringLiteral("Link"), 10).isEmpty());
    }

    void pinAndContentChangesAreSaved()
    {
        TempStore store;
        ModelContext context(*store.container);
        auto older = textClip(QStringLiteral("older"), baseTime);
        context.insert(older);
        context.insert(textClip(QStringLiteral("newer"), baseTime.addSecs(60)));
        context.save();
        PersistenceService service(context);
        QSignalSpy saves(&context, &ModelContext::didSave);
        service.togglePin(*older);
        service.togglePin(*older);
        QCOMPARE(saves.size(), 2);
        QCOMPARE(older->isPinned(), false);

        service.updateItemContent(*older, QByteArray("{\\rtf1 x}"), ClipboardType::richText);
        ModelContext reader(*store.container);
        const auto top = PersistenceService(reader).fetchAllItems().first();
        QCOMPARE(top->id(), older->id());
        QCOMPARE(top->type(), QStringLiteral("richText"));
        QCOMPARE(top->content(), QByteArray("{\\rtf1 x}"));
        // Preview and size follow the new content.
        QCOMPARE(top->preview(), QStringLiteral("x"));
        QCOMPARE(top->size(), qint64(9));
    }

    void compressImage_data()
    {
        QTest::addColumn<QImage>("image");
        QTest::addColumn<qint64>("budget");
        QTest::addColumn<QByteArray>("format");  // empty: nothing comes back
        QTest::addColumn<bool>("fits");
        QImage small(32, 32, QImage::Format_ARGB32);
        small.fill(Qt::transparent);
        QTest::newRow("PNG within the budget") << small << qint64(1000000) << QByteArray("png") << true;
        QTest::newRow("JPEG when PNG is too big") << noise(256) << qint64(150000) << QByteArray("jpeg") << true;
        QTest::newRow("last JPEG although over the budget") << noise(256) << qint64(100) << QByteArray("jpeg") << false;
        QTest::newRow("null image") << QImage() << qint64(1000000) << QByteArray() << false;
    }
    void compressImage()
    {
        QFETCH(QImage, image);
        QFETCH(qint64, budget);
        QFETCH(QByteArray, format);
        QFETCH(bool, fits);
        const auto bytes = PersistenceService::compressImage(image, budget);
        QCOMPARE(bytes.has_value(), !format.isEmpty());
        if (!bytes)
            return;
        QBuffer buffer(const_cast<QByteArray *>(&*bytes));
        QCOMPARE(QImageReader(&buffer).format(), format);
        QCOMPARE(bytes->size() <= budget, fits);
        if (!fits) {
            // The eighth attempt, at quality 0.1.
            QByteArray lowest;
            QBuffer out(&lowest);
            out.open(QIODevice::WriteOnly);
            QImageWriter writer(&out, "jpeg");
            writer.setQuality(10);
            writer.write(image);
            QCOMPARE(bytes->size(), lowest.size());
        }
    }

    // Large images are measured on a sample before any encoding is made in
    // full (but when offered as a PNG within the budget); what comes back is
    // what trying every encoding in turn gives, whatever size was offered.
    void largeImagesCompressAsTryingEveryEncodingWould_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<qint64>("budget");
        QTest::addColumn<qint64>("offeredPng");  // -1: not offered as PNG
        QTest::newRow("desktop, PNG fits") << 0 << qint64(1000000) << qint64(-1);
        QTest::newRow("desktop, JPEG") << 0 << qint64(150000) << qint64(-1);
        QTest::newRow("screen pattern, JPEG") << 1 << qint64(400000) << qint64(-1);
        QTest::newRow("screen pattern, lowest JPEG") << 1 << qint64(150000) << qint64(-1);
        QTest::newRow("noise with transparency, nothing fits") << 2 << qint64(100000) << qint64(-1);
        QTest::newRow("desktop offered as PNG, PNG fits") << 0 << qint64(1000000) << qint64(900000);
        QTest::newRow("offered as a smaller PNG than ours, JPEG") << 1 << qint64(400000) << qint64(350000);
        QTest::newRow("offered as a smaller PNG than ours, lowest JPEG") << 1 << qint64(150000) << qint64(150000);
        QTest::newRow("offered as PNG, nothing fits") << 2 << qint64(100000) << qint64(20000);
        QTest::newRow("offered as a PNG over the budget") << 1 << qint64(400000) << qint64(400001);
    }
    void largeImagesCompressAsTryingEveryEncodingWould()
    {
        QFETCH(int, kind);
        QFETCH(qint64, budget);
        QFETCH(qint64, offeredPng);
        const QImage image = largePicture(kind);
        const auto bytes = ImageCompression::compress(image, budget, offeredPng);
        QVERIFY(bytes);
        QCOMPARE(bytes->size(), compressedTheLongWay(image, budget).size());
        QVERIFY(*bytes == compressedTheLongWay(image, budget));
    }

    // A stored PNG decodes to the picture, carries the chunks Qt's writer
    // gives it and no other but none of the texts of the owner's file, holds a sound compressed stream, is no larger
    // than Qt's, and is the same bytes each time (a copy made again is a
    // duplicate).
    void storedPngKeepsThePictureAndNothingElse_data()
    {
        QTest::addColumn<QImage>("image");
        QImage described = largePicture(0);
        described.setText(QStringLiteral("Comment"), QStringLiteral("the owner's note"));
        described.setDotsPerMeterX(5669);
        described.setDotsPerMeterY(5669);
        described.setColorSpace(QColorSpace::DisplayP3);
        QImage narrow(40, 20000, QImage::Format_RGB32);  // bands of many rows, each led by many
        QRandomGenerator rng(3);
        for (int y = 0; y < narrow.height(); ++y)
            for (int x = 0; x < narrow.width(); ++x)
                narrow.setPixel(x, y, 0xff000000u | (rng.generate() & (y % 3 ? 0x0f0f0fu : 0xffffffu)));
        QImage translucent = largePicture(1).convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < translucent.height(); ++y)
            for (int x = y % 5; x < translucent.width(); x += 5)
                translucent.setPixel(x, y, qRgba(x % 256, y % 256, 40, (x + y) % 256));
        QImage opaqueFirstRow = translucent;
        for (int x = 0; x < opaqueFirstRow.width(); ++x)
            opaqueFirstRow.setPixel(x, 0, qRgb(x % 256, 0, 0));
        QTest::newRow("desktop") << largePicture(0);
        QTest::newRow("screen pattern") << largePicture(1);
        QTest::newRow("noise with transparency") << largePicture(2);
        QTest::newRow("translucent") << translucent;
        QTest::newRow("translucent but for its first row") << opaqueFirstRow;
        QTest::newRow("text, resolution and colour space") << described;
        QTest::newRow("narrow and tall") << narrow;
        QTest::newRow("one row") << largePicture(0).copy(0, 500, 1600, 1);
        QTest::newRow("one column") << largePicture(1).copy(800, 0, 1, 1100);
        QTest::newRow("premultiplied") << largePicture(2).convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QTest::newRow("grey") << largePicture(0).convertToFormat(QImage::Format_Grayscale8);
        QTest::newRow("palette") << largePicture(0).convertToFormat(QImage::Format_Indexed8);
        // A part, of several bands still: at 16 bits the whole picture is
        // some 10 s of processor time here.
        QTest::newRow("16 bits a channel") << largePicture(2).copy(0, 0, 800, 600).convertToFormat(QImage::Format_RGBA64);
    }
    void storedPngKeepsThePictureAndNothingElse()
    {
        QFETCH(QImage, image);
        const std::optional<QByteArray> stored = ImageCompression::compress(image, 100'000'000);
        QVERIFY(stored);
        const QByteArray qts = encoded(image, "png", -1);

        QCOMPARE(QImage::fromData(*stored), QImage::fromData(qts));
        QCOMPARE(QImage::fromData(*stored).convertToFormat(image.format()), image);

        struct Chunk {
            QByteArray type, data;
            bool operator==(const Chunk &) const = default;
        };
        const auto chunks = [](const QByteArray &file) {
            std::vector<Chunk> list;
            for (qsizetype at = 8; at + 12 <= file.size();) {
                const qsizetype length = qFromBigEndian<quint32>(file.constData() + at);
                list.push_back({file.mid(at + 4, 4), file.mid(at + 8, length)});
                at += 12 + length;
            }
            return list;
        };
        const auto isText = [](const Chunk &c) { return c.type == "tEXt" || c.type == "zTXt" || c.type == "iTXt"; };
        const auto withoutPixels = [&](std::vector<Chunk> list) {
            std::erase_if(list, [&](const Chunk &c) { return c.type == "IDAT" || isText(c); });
            return list;
        };
        const std::vector<Chunk> ours = chunks(*stored);
        QVERIFY(std::none_of(ours.begin(), ours.end(), isText));
        QVERIFY(withoutPixels(ours) == withoutPixels(chunks(qts)));
        for (const Chunk &chunk : ours) {
            const QByteArray typeAndData = chunk.type + chunk.data;
            const qsizetype end = stored->indexOf(typeAndData) + typeAndData.size();
            QCOMPARE(qFromBigEndian<quint32>(stored->constData() + end), crc32(typeAndData));
        }

        // The pixel stream inflates whole with a right checksum.
        QByteArray stream;
        for (const Chunk &chunk : ours)
            if (chunk.type == "IDAT")
                stream += chunk.data;
        const int depth = image.depth() == 64 ? 2 : 1;
        const int channels = image.format() == QImage::Format_RGB32 ? 3
                             : image.depth() == 8                  ? 1
                                                                   : 4;
        const qsizetype rows = qsizetype(image.height()) * (1 + qsizetype(image.width()) * channels * depth);
        uchar length[4];
        qToBigEndian(quint32(rows), length);
        QCOMPARE(qUncompress(QByteArray(reinterpret_cast<const char *>(length), 4) + stream).size(), rows);

        QVERIFY2(stored->size() <= qts.size() + qts.size() / 100,
                 qPrintable(QStringLiteral("%1 bytes, Qt's %2").arg(stored->size()).arg(qts.size())));
        for (int again = 0; again < 3; ++again)
            QVERIFY(ImageCompression::compress(image, 100'000'000) == stored);
        // Nor does a JPEG keep them.
        QVERIFY(!ImageCompression::compress(image, 1000)->contains("owner's note"));
    }

    void estimatesComeCloseToTheWholeEncoding_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QByteArray>("format");
        QTest::addColumn<int>("quality");
        const char *kinds[] = {"desktop", "screen pattern", "noise"};
        for (int kind = 0; kind < 3; ++kind) {
            QTest::addRow("%s, PNG", kinds[kind]) << kind << QByteArray("png") << -1;
            QTest::addRow("%s, JPEG 80", kinds[kind]) << kind << QByteArray("jpeg") << 80;
            QTest::addRow("%s, JPEG 20", kinds[kind]) << kind << QByteArray("jpeg") << 20;
        }
    }
    void estimatesComeCloseToTheWholeEncoding()
    {
        QFETCH(int, kind);
        QFETCH(QByteArray, format);
        QFETCH(int, quality);
        const QImage image = largePicture(kind);
        const std::optional<qint64> estimate = ImageCompression::estimatedSize(image, format.constData(), quality);
        QVERIFY(estimate);
        const double actual = encoded(image, format.constData(), quality).size();
        QVERIFY2(qAbs(*estimate - actual) < actual * 0.15,
                 qPrintable(QStringLiteral("%1 estimated, %2 in full").arg(*estimate).arg(actual)));
        // Small images are encoded rather than sampled.
        QVERIFY(!ImageCompression::estimatedSize(image.copy(0, 0, 600, 400), format.constData(), quality));
    }

    void compressEncodedImageRefusesBadInput()
    {
        QVERIFY(!PersistenceService::compressImage(QByteArray("not an image"), 1000000));
        // A PNG header that claims 50000 × 50000 pixels is refused before decoding.
        QByteArray header;
        QBuffer buffer(&header);
        buffer.open(QIODevice::WriteOnly);
        QImage(1, 1, QImage::Format_RGB32).save(&buffer, "PNG");
        header[16] = 0, header[17] = 0, header[18] = char(0xC3), header[19] = 0x50;  // width 50000
        header[20] = 0, header[21] = 0, header[22] = char(0xC3), header[23] = 0x50;  // height 50000
        const quint32 crc = crc32(header.mid(12, 17));
        for (int i = 0; i < 4; ++i)
            header[29 + i] = char(crc >> (24 - 8 * i));
        QVERIFY(QImageReader(new QBuffer(&header, this)).size() == QSize(50000, 50000));
        QVERIFY(!PersistenceService::compressImage(header, 1000000));
        QByteArray ok;
        QBuffer okBuffer(&ok);
        okBuffer.open(QIODevice::WriteOnly);
        noise(16).save(&okBuffer, "BMP");
        QVERIFY(PersistenceService::compressImage(ok, 1000000).has_value());
    }
};

QB_TEST(TestPersistenceService)
#include "tst_persistence.moc"
