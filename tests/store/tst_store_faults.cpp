#include "TestSupport.h"

#include "StoreTestSupport.h"

#include "ModelContainerProvider.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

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

int pageSize(const QString &path)
{
    SQLite::Database db(path.toStdString(), SQLite::OPEN_READONLY);
    return db.execAndGet("PRAGMA page_size").getInt();
}

int rootPage(const QString &path, const QString &name)
{
    SQLite::Database db(path.toStdString(), SQLite::OPEN_READONLY);
    SQLite::Statement q(db, "SELECT rootpage FROM sqlite_master WHERE name = ?");
    q.bind(1, name.toStdString());
    return q.executeStep() ? q.getColumn(0).getInt() : 0;
}

QByteArray readPage(const QString &path, int page)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly) || !f.seek(qint64(page - 1) * pageSize(path)))
        return {};
    return f.read(pageSize(path));
}

void zeroPage(const QString &path, int page)
{
    const int size = pageSize(path);
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadWrite));
    QVERIFY(f.seek(qint64(page - 1) * size));
    QCOMPARE(f.write(QByteArray(size, '\0')), qint64(size));
}

// A leaf of the clip table: a child of its root, which holds many rows.
int tableLeaf(const QString &path, int index)
{
    const QByteArray root = readPage(path, rootPage(path, QStringLiteral("ZCLIPBOARDITEM")));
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

bool quickCheckPasses(const QString &path)
{
    SQLite::Database db(path.toStdString(), SQLite::OPEN_READONLY);
    return db.execAndGet("PRAGMA quick_check").getString() == "ok";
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

} // namespace

// A store with damaged pages is rebuilt from what can be read.
class TestDamagedStore : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void aDamagedStoreIsRebuiltFromWhatCanBeRead_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<bool>("allSaved");
        QTest::newRow("zeroed index page") << "index" << true;
        QTest::newRow("zeroed page of clips") << "leaf" << false;
    }
    void aDamagedStoreIsRebuiltFromWhatCanBeRead()
    {
        QFETCH(QString, damage);
        QFETCH(bool, allSaved);
        Fixture f;
        makeStore(f.options.storeFile, kClips);
        const int page = damage == u"index" ? rootPage(f.options.storeFile, QStringLiteral("ZCLIPBOARDITEM_timestamp"))
                                            : tableLeaf(f.options.storeFile, 3);
        QVERIFY2(page > 1, qPrintable(QString::number(page)));
        zeroPage(f.options.storeFile, page);
        QVERIFY(!quickCheckPasses(f.options.storeFile));

        qbtest::DiagnosticsCapture out;
        ModelContainerProvider provider(f.options);
        QVERIFY2(provider.hasContainer(), qPrintable(out.lines().join(u'\n')));
        QVERIFY(provider.repair());
        const QStringList numbers = clipNumbers(provider.container());
        QCOMPARE(provider.repair()->clips, qint64(numbers.size()));
        if (allSaved) {
            QCOMPARE(numbers.size(), kClips);
        } else {
            // One page of rows is lost; those before and after it are saved.
            QVERIFY2(numbers.size() < kClips && numbers.size() > kClips - 40, qPrintable(QString::number(numbers.size())));
            QCOMPARE(numbers.first(), QStringLiteral("0000"));
            QCOMPARE(numbers.last(), QStringLiteral("%1").arg(kClips - 1, 4, 10, QLatin1Char('0')));
        }
        QCOMPARE(out.lines().last(), QStringLiteral("✅ ModelContainer rebuilt: %1 clips saved, the damaged store kept in %2")
                                         .arg(numbers.size())
                                         .arg(provider.repair()->backupFolder));

        // The damaged store is kept; the new one is sound and takes new clips.
        QVERIFY(QFile::exists(provider.repair()->backupFolder + QStringLiteral("/Quillbox.store")));
        QVERIFY(!quickCheckPasses(provider.repair()->backupFolder + QStringLiteral("/Quillbox.store")));
        QVERIFY(quickCheckPasses(f.options.storeFile));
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

    void aDamagedStoreThatCannotBeRebuiltStaysAsItIs()
    {
        Fixture f(qbtest::tmpfs());
        makeStore(f.options.storeFile, kClips);
        zeroPage(f.options.storeFile, rootPage(f.options.storeFile, QStringLiteral("ZCLIPBOARDITEM_timestamp")));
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

QB_TEST(TestDamagedStore)
QB_TMPFS_TEST(TestStoreOnABadDisk)
#include "tst_store_faults.moc"
