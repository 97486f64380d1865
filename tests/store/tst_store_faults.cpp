#include "TestSupport.h"

#include "StoreDamage.h"
#include "StoreLockProbe.h"
#include "StoreTestSupport.h"

#include "ModelContainerProvider.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <thread>
#include <tuple>

namespace {

constexpr int kClips = 400;

// A store of ours with `count` clips "clip 0000" … in time order, closed.
void makeStore(const QString &path, int count)
{
    QDir().mkpath(QFileInfo(path).path());
    auto container = ModelContainer::open(path, ModelContainer::quillboxSchema());
    ModelContext context(*container);
    const QDateTime start(QDate(2024, 1, 1), QTime(8, 0));
    for (int i = 0; i < count; ++i)
        context.insert(textClip(QStringLiteral("clip %1 ").arg(i, 4, 10, QLatin1Char('0')) + QString(300, u'x'),
                                start.addSecs(i)));
    context.save();
}

// A leaf of the clip table: a child of its root, which holds many rows.
int tableLeaf(const QString &path, int index)
{
    const QByteArray root = qbtest::readStorePage(path, qbtest::rootPage(path, QStringLiteral("ZCLIPBOARDITEM")));
    if (root.isEmpty() || quint8(root[0]) != 0x05)  // an interior table page
        return 0;
    auto u16 = [&](int at) { return (quint8(root[at]) << 8) | quint8(root[at + 1]); };
    auto u32 = [&](int at) { return (quint32(quint8(root[at])) << 24) | (quint8(root[at + 1]) << 16) | (quint8(root[at + 2]) << 8) | quint8(root[at + 3]); };
    if (index >= u16(3))
        return 0;
    return int(u32(u16(12 + 2 * index)));
}

QStringList clipNumbers(ModelContainer &container)
{
    ModelContext context(container);
    FetchDescriptor<ClipboardItem> d;
    d.sortBy = {ClipboardItem::Fields::timestamp};
    QStringList out;
    for (const auto &c : context.fetch(d))
        out.append(c->preview().mid(5, 4));
    return out;
}

// Runs `work` on a thread that obeys file permissions even when the test
// runs as root: the thread gives up the capabilities that override them
// (for good, so it ends with `work`).
void withoutFileRights(const std::function<void()> &work)
{
    std::thread([&] {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        __user_cap_data_struct data[2]{};
        if (::syscall(SYS_capget, &header, data) == 0) {
            for (int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER}) {
                data[cap / 32].effective &= ~(1u << (cap % 32));
                data[cap / 32].permitted &= ~(1u << (cap % 32));
            }
            ::syscall(SYS_capset, &header, data);
        }
        work();
    }).join();
}

struct Fixture {
    QTemporaryDir dir;
    ModelContainerProvider::Options options;
    explicit Fixture(const QString &root = {})
    {
        const QString base = root.isEmpty() ? dir.path() : root;
        options.storeFile = base + QStringLiteral("/Quillbox/Quillbox.store");
        options.lockFile = base + QStringLiteral("/Quillbox/Quillbox.lock");
    }
    QString folder() const { return QFileInfo(options.storeFile).path(); }
    QStringList backups() const
    {
        return QDir(folder() + QStringLiteral("/Backups")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    }
};

const QByteArray kSecret = "zebra-umbrella-42";
const QString kLogEmptied = QStringLiteral("✅ The log was emptied: nothing deleted is left in it");

// Adds a masked secret after `clips` clips of `bytes` characters each.
void addSecretAfterClips(ModelContainer &container, int clips, int bytes)
{
    ModelContext context(container);
    for (int i = 0; i < clips; ++i)
        context.insert(textClip(QStringLiteral("ordinary %1 ").arg(i) + QString(bytes, QChar(u'a' + i % 26))));
    auto secret = textClip(QStringLiteral("password: ") + QString::fromLatin1(kSecret));
    secret->setMaskMode(QStringLiteral("listAndPreviews"));
    context.insert(secret);
    context.save();
}

// Deletes the masked clips, as the user or the expiry sweep does.
void deleteSecrets(ModelContainer &container)
{
    ModelContext context(container);
    for (const auto &clip : context.fetch<ClipboardItem>())
        if (clip->maskMode())
            context.remove(clip);
    context.save();
}

} // namespace

// A deleted secret leaves the log as soon as it can: while another program
// reads the store (a backup tool, the sqlite3 shell) the log cannot be
// emptied, and it is tried again until that program is done. The log is
// written back off the main thread (it may be megabytes).
class TestDeletedSecretInTheLog : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void aReaderOfTheStoreOnlyDelaysIt()
    {
        qbtest::StoreLockProbe probe;
        TempStore store;
        addSecretAfterClips(*store.container, 50, 40);
        QVERIFY(store.filesHold(kSecret));
        SQLite::Database reader(store.path().toStdString(), SQLite::OPEN_READONLY);
        reader.exec("BEGIN");
        QCOMPARE(reader.execAndGet("SELECT count(*) FROM ZCLIPBOARDITEM").getInt(), 51);

        qbtest::DiagnosticsCapture out;
        probe.clear();
        deleteSecrets(*store.container);
        QVERIFY(store.container->logHoldsDeleted());
        QTRY_COMPARE(out.lines(), QStringList{QStringLiteral("⚠️ The log could not be emptied after deleting a secret: "
                                                             "another program is reading the store; trying again")});
        QVERIFY(store.filesHold(kSecret));
        // Saves while it reads do not empty the log either, and say nothing more.
        addSecretAfterClips(*store.container, 1, 10);
        deleteSecrets(*store.container);
        QTRY_VERIFY(!store.container->isEmptyingLog());
        QCOMPARE(out.lines().size(), 1);

        reader.exec("COMMIT");
        QTRY_VERIFY(!store.container->logHoldsDeleted());
        QVERIFY(!store.filesHold(kSecret));
        QCOMPARE(QFileInfo(store.path() + QStringLiteral("-wal")).size(), 0);
        QCOMPARE(out.lines().last(), kLogEmptied);
        QVERIFY2(probe.writeBacks.onMain == 0,
                 qPrintable(QStringLiteral("log write-backs on the main thread: %1").arg(probe.writeBacks.onMain.load())));
        QVERIFY(probe.writeBacks.elsewhere > 0);
        ModelContext context(*store.container);
        QCOMPARE(context.fetchCount(FetchDescriptor<ClipboardItem>()), 51);
    }
};

// On a disk too full to write the log back into the store file, a deleted
// secret stays in the log until there is room; then it goes.
class TestDeletedSecretOnAFullDisk : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void cleanup()
    {
        qbtest::freeTmpfs();
        QDir(qbtest::tmpfs() + QStringLiteral("/Quillbox")).removeRecursively();
    }

    void roomAgainEmptiesTheLog()
    {
        QVERIFY2(!qbtest::tmpfs().isEmpty(), "runs with a tmpfs of its own");
        const QString path = qbtest::tmpfs() + QStringLiteral("/Quillbox/Quillbox.store");
        QDir().mkpath(QFileInfo(path).path());
        auto container = ModelContainer::open(path, ModelContainer::quillboxSchema());
        // The clips are in the log only: writing them back grows the store file.
        addSecretAfterClips(*container, 40, 20000);
        QVERIFY(storeFilesHold(path, kSecret));
        QVERIFY(qbtest::fillTmpfs(128 * 1024));

        qbtest::DiagnosticsCapture out;
        deleteSecrets(*container);
        QVERIFY2(container->logHoldsDeleted(), qPrintable(out.lines().join(u'\n')));
        QTRY_COMPARE(out.lines(), QStringList{QStringLiteral("⚠️ The log could not be emptied after deleting a secret: "
                                                             "the disk is full; trying again")});
        QVERIFY(storeFilesHold(path, kSecret));

        qbtest::freeTmpfs();
        QTRY_VERIFY(!container->logHoldsDeleted());
        QVERIFY(!storeFilesHold(path, kSecret));
        QCOMPARE(QFileInfo(path + QStringLiteral("-wal")).size(), 0);
        QCOMPARE(out.lines().last(), kLogEmptied);
        ModelContext context(*container);
        QCOMPARE(context.fetchCount(FetchDescriptor<ClipboardItem>()), 40);
    }
};

// A store with damaged pages is rebuilt from what can be read.
class TestDamagedStore : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void aDamagedStoreIsRebuiltFromWhatCanBeRead_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<int>("clips");
        QTest::addColumn<bool>("deleteSome");  // half of the clips 1000 to 1999, before the damage
        QTest::addColumn<bool>("allSaved");
        QTest::newRow("zeroed index page") << "index" << kClips << false << true;
        QTest::newRow("zeroed page of clips") << "leaf" << kClips << false << false;
        // The root holds no rows: every leaf under it is still readable.
        QTest::newRow("zeroed root page of clips") << "root" << 3000 << false << true;
        // Deleted clips stay deleted.
        QTest::newRow("zeroed root page after deletes") << "root" << 3000 << true << true;
    }
    void aDamagedStoreIsRebuiltFromWhatCanBeRead()
    {
        QFETCH(QString, damage);
        QFETCH(int, clips);
        QFETCH(bool, deleteSome);
        QFETCH(bool, allSaved);
        Fixture f;
        makeStore(f.options.storeFile, clips);
        int deleted = 0;
        if (deleteSome) {
            auto container = ModelContainer::open(f.options.storeFile, ModelContainer::quillboxSchema());
            ModelContext context(*container);
            for (const auto &c : context.fetch<ClipboardItem>()) {
                const int number = c->preview().mid(5, 4).toInt();
                if (number >= 1000 && number < 2000 && number % 2) {
                    context.remove(c);
                    ++deleted;
                }
            }
            context.save();
        }
        const int page = damage == u"index" ? qbtest::rootPage(f.options.storeFile, QStringLiteral("ZCLIPBOARDITEM_timestamp"))
            : damage == u"root"             ? qbtest::rootPage(f.options.storeFile, QStringLiteral("ZCLIPBOARDITEM"))
                                            : tableLeaf(f.options.storeFile, 3);
        QVERIFY2(page > 1, qPrintable(QString::number(page)));
        QVERIFY(qbtest::zeroStorePage(f.options.storeFile, page));
        QVERIFY(!qbtest::quickCheckPasses(f.options.storeFile));

        qbtest::DiagnosticsCapture out;
        ModelContainerProvider provider(f.options);
        QVERIFY2(provider.hasContainer(), qPrintable(out.lines().join(u'\n')));
        QVERIFY(provider.repair());
        const QStringList numbers = clipNumbers(provider.container());
        QCOMPARE(provider.repair()->clips, qint64(numbers.size()));
        if (allSaved) {
            QCOMPARE(numbers.size(), clips - deleted);
            for (const QString &n : numbers)
                QVERIFY2(!deleteSome || n.toInt() < 1000 || n.toInt() >= 2000 || n.toInt() % 2 == 0, qPrintable(n));
        } else {
            // One page of rows is lost; those before and after it are saved.
            QVERIFY2(numbers.size() < clips && numbers.size() > clips - 40, qPrintable(QString::number(numbers.size())));
            QCOMPARE(numbers.first(), QStringLiteral("0000"));
            QCOMPARE(numbers.last(), QStringLiteral("%1").arg(clips - 1, 4, 10, QLatin1Char('0')));
        }
        // Each saved clip has its content too.
        {
            ModelContext context(provider.container());
            for (const auto &c : context.fetch<ClipboardItem>())
                QVERIFY2(c->getContentAsString() && c->getContentAsString()->startsWith(c->preview().left(9)),
                         qPrintable(c->preview().left(9)));
        }
        QCOMPARE(out.lines().last(), QStringLiteral("✅ ModelContainer rebuilt: %1 clips saved, the damaged store kept in %2")
                                         .arg(numbers.size())
                                         .arg(provider.repair()->backupFolder));

        // The damaged store is kept; the new one is sound and takes new clips.
        QVERIFY(QFile::exists(provider.repair()->backupFolder + QStringLiteral("/Quillbox.store")));
        QVERIFY(!qbtest::quickCheckPasses(provider.repair()->backupFolder + QStringLiteral("/Quillbox.store")));
        QVERIFY(qbtest::quickCheckPasses(f.options.storeFile));
        ModelContext context(provider.container());
        context.insert(textClip(QStringLiteral("clip new1")));
        context.save();
        QCOMPARE(clipNumbers(provider.container()).size(), numbers.size() + 1);
        QVERIFY(!QFile::exists(f.options.storeFile + QStringLiteral(".rebuilt")));
    }

    void aSoundStoreIsOpenedAsItIs()
    {
        Fixture f;
        makeStore(f.options.storeFile, 20);
        ModelContainerProvider provider(f.options);
        QVERIFY(provider.hasContainer());
        QVERIFY(!provider.repair());
        QVERIFY(f.backups().isEmpty());
        QCOMPARE(clipNumbers(provider.container()).size(), 20);
    }
};

// Opening the store on a disk that is full or read-only: nothing is moved.
class TestStoreOnABadDisk : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void cleanup()
    {
        qbtest::remountTmpfs(QStringLiteral("rw"));
        qbtest::freeTmpfs();
        QDir(qbtest::tmpfs() + QStringLiteral("/Quillbox")).removeRecursively();
    }

    void openErrorsLeaveTheHistoryWhereItIs_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("reason");
        QTest::newRow("full disk") << "full" << "the disk is full";
        QTest::newRow("read-only disk") << "read-only" << "the disk is read-only";
    }
    void openErrorsLeaveTheHistoryWhereItIs()
    {
        QFETCH(QString, fault);
        QFETCH(QString, reason);
        QVERIFY2(!qbtest::tmpfs().isEmpty(), "runs with a tmpfs of its own");
        Fixture f(qbtest::tmpfs());
        makeStore(f.options.storeFile, 30);
        auto storeBytes = [&] {
            QFile file(f.options.storeFile);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        };
        const QByteArray before = storeBytes();
        if (fault == u"full")
            QVERIFY(qbtest::fillTmpfs(0));
        else
            QVERIFY(qbtest::remountTmpfs(QStringLiteral("ro")));

        {
            qbtest::DiagnosticsCapture out;
            ModelContainerProvider provider(f.options);
            QVERIFY(!provider.hasContainer());
            QVERIFY(provider.failure());
            QCOMPARE(provider.failure()->message,
                     QStringLiteral("Quillbox can’t open its history at %1: %2. Nothing was moved or deleted; once that "
                                    "is mended, start Quillbox again.")
                         .arg(f.options.storeFile, reason));
            QVERIFY(!out.lines().contains(QStringLiteral("Backing up the database and starting fresh...")));
        }
        QCOMPARE(storeBytes(), before);
        QVERIFY(f.backups().isEmpty());

        // Once there is room (or write access) again, the history is all there.
        qbtest::remountTmpfs(QStringLiteral("rw"));
        qbtest::freeTmpfs();
        ModelContainerProvider provider(f.options);
        QVERIFY(provider.hasContainer());
        QCOMPARE(clipNumbers(provider.container()).size(), 30);
        QVERIFY(f.backups().isEmpty());
    }

    void aStoreWithoutRightsStaysAsItIs_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("reason");
        QTest::newRow("no rights to the file") << 0 << "Quillbox may not read and write the file (Permission denied)";
        QTest::newRow("read-only file") << int(QFileDevice::ReadOwner) << "Quillbox may not read and write the file (Permission denied)";
    }
    void aStoreWithoutRightsStaysAsItIs()
    {
        QFETCH(int, mode);
        QFETCH(QString, reason);
        Fixture f;
        makeStore(f.options.storeFile, 30);
        QFile store(f.options.storeFile);
        QVERIFY(store.open(QIODevice::ReadOnly));
        const QByteArray before = store.readAll();
        store.close();
        QVERIFY(store.setPermissions(QFileDevice::Permissions::fromInt(mode)));

        bool opened = true;
        QString message;
        withoutFileRights([&] {
            ModelContainerProvider provider(f.options);
            opened = provider.hasContainer();
            message = provider.failure() ? provider.failure()->message : QString();
        });
        QVERIFY(!opened);
        QCOMPARE(message, QStringLiteral("Quillbox can’t open its history at %1: %2. Nothing was moved or deleted; "
                                         "once that is mended, start Quillbox again.")
                              .arg(f.options.storeFile, reason));
        QVERIFY(f.backups().isEmpty());

        // With its rights back, the history is all there.
        QVERIFY(store.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        QVERIFY(store.open(QIODevice::ReadOnly));
        QCOMPARE(store.readAll(), before);
        store.close();
        ModelContainerProvider provider(f.options);
        QVERIFY(provider.hasContainer());
        QCOMPARE(clipNumbers(provider.container()).size(), 30);
    }

    void aDamagedStoreThatCannotBeRebuiltStaysAsItIs()
    {
        Fixture f(qbtest::tmpfs());
        makeStore(f.options.storeFile, kClips);
        QVERIFY(qbtest::zeroStorePage(f.options.storeFile,
                                      qbtest::rootPage(f.options.storeFile, QStringLiteral("ZCLIPBOARDITEM_timestamp"))));
        const QByteArray damaged = [&] {
            QFile file(f.options.storeFile);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        }();
        // Room to open the store, not to write a copy of it.
        QVERIFY(qbtest::fillTmpfs(48 * 1024));
        {
            ModelContainerProvider provider(f.options);
            QVERIFY(!provider.hasContainer());
            QVERIFY(provider.failure());
            QVERIFY2(provider.failure()->message.contains(QStringLiteral("could not be repaired: the disk is full")),
                     qPrintable(provider.failure()->message));
        }
        QFile file(f.options.storeFile);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), damaged);
        QVERIFY(!QFile::exists(f.options.storeFile + QStringLiteral(".rebuilt")));
        QVERIFY(f.backups().isEmpty());

        // With room, it is rebuilt.
        qbtest::freeTmpfs();
        ModelContainerProvider again(f.options);
        QVERIFY(again.hasContainer());
        QCOMPARE(again.repair()->clips, qint64(kClips));
    }
};

// The pages of the store are read through at launch only after a run that did
// not end cleanly; otherwise once in the background, repairing as at launch.
class TestStoreCheck : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void pagesAreCheckedAtLaunchOnlyAfterAnUncleanEnd()
    {
        Fixture f;
        f.options.runningMarker = f.folder() + QStringLiteral("/Quillbox.running");
        makeStore(f.options.storeFile, 20);
        const auto launch = [&](bool cleanQuit) {
            const int before = ModelContainer::pageChecksRun();
            ModelContainerProvider provider(f.options);
            const bool hasContainer = provider.hasContainer();
            const bool checked = provider.checkedAtOpen();
            const bool marked = QFileInfo::exists(f.options.runningMarker);
            const auto mode = QFile::permissions(f.options.runningMarker);
            if (cleanQuit)
                provider.markCleanQuit();
            const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
            const bool isPrivate = (mode & others) == QFileDevice::Permissions() && (mode & QFileDevice::WriteOwner);
            return std::make_tuple(hasContainer && marked && isPrivate, checked, ModelContainer::pageChecksRun() - before);
        };
        // After a clean quit (or none before): no check.
        QCOMPARE(launch(true), std::make_tuple(true, false, 0));
        QVERIFY(!QFileInfo::exists(f.options.runningMarker));
        QCOMPARE(launch(false), std::make_tuple(true, false, 0));
        // The last run was killed: its marker is still there.
        QVERIFY(QFileInfo::exists(f.options.runningMarker));
        QCOMPARE(launch(true), std::make_tuple(true, true, 1));
        QCOMPARE(launch(true), std::make_tuple(true, false, 0));
    }

    void theBackgroundCheckRepairsADamagedStore_data()
    {
        QTest::addColumn<bool>("damaged");
        QTest::newRow("sound") << false;
        QTest::newRow("zeroed index page") << true;
    }
    void theBackgroundCheckRepairsADamagedStore()
    {
        QFETCH(bool, damaged);
        Fixture f;
        f.options.runningMarker = f.folder() + QStringLiteral("/Quillbox.running");
        makeStore(f.options.storeFile, kClips);
        if (damaged) {
            const int page = qbtest::rootPage(f.options.storeFile, QStringLiteral("ZCLIPBOARDITEM_timestamp"));
            QVERIFY(page > 1);
            QVERIFY(qbtest::zeroStorePage(f.options.storeFile, page));
        }

        ModelContainerProvider provider(f.options);
        QVERIFY(provider.hasContainer());
        QVERIFY(!provider.checkedAtOpen());
        QVERIFY(!provider.repair());
        // A context made before the check (as capture's) goes on after it.
        ModelContext context(provider.container());
        QObject receiver;
        bool done = false;
        const int before = ModelContainer::pageChecksRun();
        provider.checkInBackground(&receiver, [&] { done = true; });
        QTRY_VERIFY_WITH_TIMEOUT(done, qbtest::kTryMs);
        // The rebuilt store is checked as it is opened.
        const int checks = ModelContainer::pageChecksRun();
        QVERIFY(damaged ? checks - before > 1 : checks - before == 1);
        QCOMPARE(bool(provider.repair()), damaged);
        QCOMPARE(f.backups().size(), damaged ? 1 : 0);
        QVERIFY(qbtest::quickCheckPasses(f.options.storeFile));
        QCOMPARE(clipNumbers(provider.container()).size(), kClips);
        context.insert(textClip(QStringLiteral("clip new1")));
        context.save();
        QCOMPARE(clipNumbers(provider.container()).size(), kClips + 1);
        QVERIFY(qbtest::quickCheckPasses(f.options.storeFile));
        // Once is enough.
        bool again = false;
        provider.checkInBackground(&receiver, [&] { again = true; });
        // Whatever it started has ended (a check counts as it begins) and answered.
        provider.stopWork();
        QCoreApplication::sendPostedEvents();
        QVERIFY(!again);
        QCOMPARE(ModelContainer::pageChecksRun(), checks);
    }
};

QB_TEST(TestDamagedStore)
QB_TEST(TestStoreCheck)
QB_TEST(TestDeletedSecretInTheLog)
QB_TMPFS_TEST(TestStoreOnABadDisk)
QB_TMPFS_TEST(TestDeletedSecretOnAFullDisk)
#include "tst_store_faults.moc"
