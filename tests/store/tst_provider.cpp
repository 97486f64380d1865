#include "TestSupport.h"

#include "StoreTestSupport.h"

#include "Dates.h"
#include "ModelContainerProvider.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>

#include <SQLiteCpp/Database.h>

#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace {

void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A store of ours with `count` clips whose previews start with `label`.
void makeStore(const QString &path, int count, const QString &label)
{
    QDir().mkpath(QFileInfo(path).path());
    auto container = ModelContainer::open(path, ModelContainer::quillboxSchema());
    ModelContext context(*container);
    for (int i = 0; i < count; ++i)
        context.insert(textClip(label + QString::number(i)));
    context.save();
}

// A database of another program that still counts as a legacy candidate.
void makeForeignStore(const QString &path, bool withClipTable)
{
    QDir().mkpath(QFileInfo(path).path());
    SQLite::Database db(path.toStdString(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    db.exec(withClipTable ? "CREATE TABLE ZCLIPBOARDITEM (Z_PK INTEGER PRIMARY KEY)" : "CREATE TABLE ZOTHER (Z_PK INTEGER)");
}

struct ProviderFixture {
    QTemporaryDir dir;
    ModelContainerProvider::Options options;

    ProviderFixture()
    {
        options.storeFile = dir.path() + QStringLiteral("/share/Quillbox/Quillbox.store");
        options.legacyStores = {dir.path() + QStringLiteral("/Library/Application Support/default.store"),
                                dir.path() + QStringLiteral("/Library/Containers/x/default.store")};
        options.lockFile = dir.path() + QStringLiteral("/share/Quillbox/Quillbox.lock");
    }
    QString folder() const { return QFileInfo(options.storeFile).path(); }
    QString legacy(int i) const { return options.legacyStores[i]; }
    QStringList previews(ModelContainerProvider &p) const
    {
        ModelContext context(p.container());
        FetchDescriptor<ClipboardItem> d;
        d.sortBy = {ClipboardItem::Fields::preview};
        QStringList out;
        for (const auto &c : context.fetch(d))
            out.append(c->preview());
        return out;
    }
};

} // namespace

class TestStoreProvider : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void defaultLocations()
    {
        QCOMPARE(ModelContainerProvider::storeURL(),
                 qbtest::testHome() + QStringLiteral("/.local/share/Quillbox/Quillbox.store"));
        QCOMPARE(ModelContainerProvider::artifactURLs(QStringLiteral("/a/default.store")),
                 (QStringList{"/a/default.store", "/a/default.store-wal", "/a/default.store-shm",
                              "/a/.default_SUPPORT"}));
        const auto o = ModelContainerProvider::defaultOptions();
        QCOMPARE(o.legacyStores.first(), QDir::homePath() + QStringLiteral("/Library/Application Support/default.store"));
    }

    void freshStoreIsPrivate()
    {
        ProviderFixture f;
        qbtest::DiagnosticsCapture out;
        ModelContainerProvider provider(f.options);
        QCOMPARE(out.lines(), QStringList{QStringLiteral("✅ ModelContainer created at ") + f.options.storeFile});
        const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
            | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
        QCOMPARE(QFile::permissions(f.folder()) & others, QFileDevice::Permissions());
        QCOMPARE(QFile::permissions(f.options.storeFile) & others, QFileDevice::Permissions());
        QVERIFY(f.previews(provider).isEmpty());
    }

    void legacyImport_data()
    {
        QTest::addColumn<int>("first");   // clips in candidate 1; -1 none, -2 without clip table
        QTest::addColumn<int>("second");
        QTest::addColumn<bool>("storeExists");
        QTest::addColumn<int>("chosen");  // -1: nothing imported
        QTest::addColumn<int>("count");
        QTest::newRow("existing store wins") << 5 << 7 << true << -1 << 0;
        QTest::newRow("no candidates") << -1 << -1 << false << -1 << 0;
        QTest::newRow("equal counts: the first") << 3 << 3 << false << 0 << 3;
        QTest::newRow("higher count wins") << 2 << 4 << false << 1 << 4;
        QTest::newRow("no clip table skipped") << -2 << 2 << false << 1 << 2;
        QTest::newRow("only candidate without table") << -2 << -1 << false << -1 << 0;
        QTest::newRow("zero clips still imported") << 0 << -1 << false << 0 << 0;
    }
    void legacyImport()
    {
        QFETCH(int, first);
        QFETCH(int, second);
        QFETCH(bool, storeExists);
        QFETCH(int, chosen);
        QFETCH(int, count);
        ProviderFixture f;
        const int counts[] = {first, second};
        for (int i = 0; i < 2; ++i) {
            if (counts[i] >= 0)
                makeStore(f.legacy(i), counts[i], QStringLiteral("legacy%1-").arg(i));
            else if (counts[i] == -2)
                makeForeignStore(f.legacy(i), false);
        }
        if (storeExists)
            makeStore(f.options.storeFile, 1, QStringLiteral("current"));
        qbtest::DiagnosticsCapture out;
        ModelContainerProvider provider(f.options);
        QStringList expected;
        if (chosen >= 0)
            expected.append(QStringLiteral("✅ Imported %1 items from %2").arg(count).arg(f.legacy(chosen)));
        expected.append(QStringLiteral("✅ ModelContainer created at ") + f.options.storeFile);
        QCOMPARE(out.lines(), expected);
        const QStringList previews = f.previews(provider);
        if (storeExists)
            QCOMPARE(previews, QStringList{"current0"});
        else if (chosen >= 0) {
            QCOMPARE(previews.size(), count);
            for (const QString &p : previews)
                QVERIFY(p.startsWith(QStringLiteral("legacy%1-").arg(chosen)));
        } else
            QVERIFY(previews.isEmpty());
        QVERIFY(!provider.failure());
    }

    void legacySupportFolderIsCopied()
    {
        ProviderFixture f;
        makeStore(f.legacy(0), 1, QStringLiteral("x"));
        writeFile(QFileInfo(f.legacy(0)).path() + QStringLiteral("/.default_SUPPORT/blob"), "bytes");
        // A leftover companion that the legacy store lacks stays where it is.
        writeFile(f.options.storeFile + QStringLiteral("-leftover"), "keep");
        ModelContainerProvider provider(f.options);
        QVERIFY(QFile::exists(f.folder() + QStringLiteral("/.Quillbox_SUPPORT/blob")));
        QVERIFY(QFile::exists(f.options.storeFile + QStringLiteral("-leftover")));
        QCOMPARE(f.previews(provider), QStringList{"x0"});
    }

    void leftoverCompanionMakesTheImportFail()
    {
        ProviderFixture f;
        makeStore(f.legacy(0), 2, QStringLiteral("x"));
        writeFile(QFileInfo(f.legacy(0)).path() + QStringLiteral("/.default_SUPPORT/blob"), "bytes");
        writeFile(f.folder() + QStringLiteral("/.Quillbox_SUPPORT/old"), "old");
        qbtest::DiagnosticsCapture out;
        {
            ModelContainerProvider provider(f.options);
            QCOMPARE(out.lines().size(), 2);
            QVERIFY(out.lines()[0].startsWith(QStringLiteral("⚠️ Legacy import failed: ")));
            QCOMPARE(out.lines()[1], QStringLiteral("✅ ModelContainer created at ") + f.options.storeFile);
            QVERIFY(f.previews(provider).isEmpty());
            QVERIFY(!QFileInfo::exists(f.folder() + QStringLiteral("/.Quillbox_SUPPORT")));
        }
        // The store file now exists, so no import is tried again.
        out.clear();
        ModelContainerProvider again(f.options);
        QCOMPARE(out.lines(), QStringList{QStringLiteral("✅ ModelContainer created at ") + f.options.storeFile});
    }

    void unreadableStoreIsBackedUp()
    {
        ProviderFixture f;
        Clock::setNowFunction([] { return QDateTime(QDate(2024, 5, 1), QTime(9, 8, 7)); });
        writeFile(f.options.storeFile, QByteArray(4096, 'x'));
        writeFile(f.options.storeFile + QStringLiteral("-wal"), "wal");
        writeFile(f.folder() + QStringLiteral("/.Quillbox_SUPPORT/blob"), "blob");
        qbtest::DiagnosticsCapture out;
        ModelContainerProvider provider(f.options);
        Clock::setNowFunction({});
        const QString backup = f.folder() + QStringLiteral("/Backups/20240501-090807");
        const QStringList lines = out.lines();
        QCOMPARE(lines.size(), 4);
        QVERIFY(lines[0].startsWith(QStringLiteral("⚠️ ModelContainer creation failed: ")));
        QCOMPARE(lines[1], QStringLiteral("Backing up the database and starting fresh..."));
        QCOMPARE(lines[2], QStringLiteral("ℹ️ Unreadable database moved to ") + backup);
        QCOMPARE(lines[3], QStringLiteral("✅ ModelContainer created after backup"));
        for (const QString &name : {QStringLiteral("Quillbox.store"), QStringLiteral("Quillbox.store-wal"),
                                    QStringLiteral(".Quillbox_SUPPORT/blob")})
            QVERIFY2(QFile::exists(backup + u'/' + name), qPrintable(name));
        QVERIFY(f.previews(provider).isEmpty());
        QVERIFY(!provider.failure());
    }

    void importedForeignStoreIsBackedUpInTheSameLaunch()
    {
        ProviderFixture f;
        makeForeignStore(f.legacy(0), true);
        qbtest::DiagnosticsCapture out;
        ModelContainerProvider provider(f.options);
        const QStringList lines = out.lines();
        QCOMPARE(lines.first(), QStringLiteral("✅ Imported 0 items from ") + f.legacy(0));
        QVERIFY(lines.contains(QStringLiteral("Backing up the database and starting fresh...")));
        QCOMPARE(lines.last(), QStringLiteral("✅ ModelContainer created after backup"));
        QVERIFY(provider.hasContainer());
    }

    void failedBackupEndsInTheFatalStop()
    {
        ProviderFixture f;
        Clock::setNowFunction([] { return QDateTime(QDate(2024, 5, 1), QTime(9, 8, 7)); });
        writeFile(f.options.storeFile, QByteArray(4096, 'x'));
        writeFile(f.folder() + QStringLiteral("/Backups/20240501-090807/Quillbox.store"), "earlier");
        qbtest::DiagnosticsCapture out;
        ModelContainerProvider provider(f.options);
        Clock::setNowFunction({});
        QVERIFY(out.lines().at(2).startsWith(QStringLiteral("⚠️ Could not back up Quillbox.store: ")));
        QVERIFY(QFile::exists(f.options.storeFile));
        QVERIFY(out.lines().last().startsWith(QStringLiteral("Failed to create ModelContainer even after backup: ")));
        QVERIFY(provider.failure());
        QVERIFY(!provider.hasContainer());
    }

    void secondInstanceNeverTouchesTheStore()
    {
        ProviderFixture f;
        makeStore(f.options.storeFile, 3, QStringLiteral("mine"));
        auto first = std::make_unique<ModelContainerProvider>(f.options);
        {
            qbtest::DiagnosticsCapture out;
            ModelContainerProvider second(f.options);
            QVERIFY(!second.hasContainer());
            QVERIFY(second.failure());
            QCOMPARE(second.failure()->ownerPid, QCoreApplication::applicationPid());
            QCOMPARE(out.lines(), QStringList{QStringLiteral("Failed to create ModelContainer: the store is in use by "
                                                             "another Quillbox (process %1)")
                                                  .arg(QCoreApplication::applicationPid())});
        }
        QVERIFY(!QFileInfo::exists(f.folder() + QStringLiteral("/Backups")));
        QCOMPARE(f.previews(*first).size(), 3);
        first.reset();
        ModelContainerProvider afterwards(f.options);
        QCOMPARE(f.previews(afterwards).size(), 3);
    }

    // A launch at the same moment holds the lock but has not yet written
    // itself into it: this one names that launch, so it can wait for it.
    void aLockNotYetWrittenNamesItsHolder()
    {
        ProviderFixture f;
        QByteArray contents;
        {
            QTemporaryDir elsewhere;
            QLockFile model(elsewhere.path() + QStringLiteral("/model.lock"));
            QVERIFY(model.tryLock(0));
            QFile written(elsewhere.path() + QStringLiteral("/model.lock"));
            QVERIFY(written.open(QIODevice::ReadOnly));
            contents = written.readAll();
        }
        QDir().mkpath(f.folder());
        const QByteArray lockPath = QFile::encodeName(f.options.lockFile);
        const int fd = ::open(lockPath.constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
        QVERIFY(fd >= 0);
        QCOMPARE(::flock(fd, LOCK_EX | LOCK_NB), 0);
        const int watch = ::inotify_init1(IN_CLOEXEC);
        QVERIFY(::inotify_add_watch(watch, lockPath.constData(), IN_CLOSE_NOWRITE) >= 0);
        // The holder writes itself in once the other launch has read it empty.
        std::thread holder([&] {
            char event[sizeof(inotify_event) + NAME_MAX + 1];
            if (::read(watch, event, sizeof event) > 0)
                [[maybe_unused]] const auto n = ::write(fd, contents.constData(), size_t(contents.size()));
        });
        {
            qbtest::DiagnosticsCapture out;
            ModelContainerProvider second(f.options);
            holder.join();
            QVERIFY(!second.hasContainer());
            QVERIFY(second.failure());
            QCOMPARE(second.failure()->ownerPid, QCoreApplication::applicationPid());
        }
        QVERIFY(QFile::exists(f.options.lockFile));
        ::close(watch);
        ::close(fd);
    }

    void busyStoreIsNotBackedUp()
    {
        ProviderFixture f;
        makeStore(f.options.storeFile, 1, QStringLiteral("busy"));
        SQLite::Database holder(f.options.storeFile.toStdString(), SQLite::OPEN_READWRITE);
        holder.exec("PRAGMA locking_mode = EXCLUSIVE");
        holder.exec("BEGIN EXCLUSIVE");
        qbtest::DiagnosticsCapture out;
        ModelContainerProvider provider(f.options);
        QVERIFY(provider.failure());
        QVERIFY(out.lines().last().startsWith(QStringLiteral("Failed to create ModelContainer: ")));
        QVERIFY(!out.lines().contains(QStringLiteral("Backing up the database and starting fresh...")));
        QVERIFY(!QFileInfo::exists(f.folder() + QStringLiteral("/Backups")));
        QVERIFY(QFile::exists(f.options.storeFile));
    }
};

QB_TEST(TestStoreProvider)
#include "tst_provider.moc"
