#include "BusService.h"
#include "Desktop.h"
#include "FakeNotificationServer.h"
#include "QuillboxProcess.h"
#include "TestSupport.h"

#include "ClipboardItem.h"
#include "ModelContainer.h"
#include "ModelContainerProvider.h"
#include "ModelContext.h"
#include "UserDefaults.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

namespace {

const QString kReady = QStringLiteral("✅ Global hotkey registered successfully");
const QString kHandedOver = QStringLiteral("ℹ️ Quillbox is already running: its history window is shown");
const QString kReopened = QStringLiteral("🔄 Launched again: showing the history window");

// Whether a process shows a window of the history window's size.
bool showsHistoryWindow(qint64 pid)
{
    const desktop::Result found =
        desktop::xdotool({"search", "--onlyvisible", "--pid", QString::number(pid), "--name", ".*"});
    for (const QByteArray &id : found.out.split('\n')) {
        if (id.trimmed().isEmpty())
            continue;
        const desktop::Result geometry = desktop::xdotool({"getwindowgeometry", QString::fromLatin1(id.trimmed())});
        if (geometry.out.contains("Geometry: 1280x800"))
            return true;
    }
    return false;
}

void storeClips(const QString &storeFile, int count)
{
    QDir().mkpath(QFileInfo(storeFile).path());
    auto container = ModelContainer::open(storeFile, ModelContainer::quillboxSchema());
    ModelContext context(*container);
    for (int i = 0; i < count; ++i) {
        ClipboardItem::Values v;
        v.type = ClipboardType::plainText;
        v.content = QByteArray("kept ") + QByteArray::number(i);
        v.preview = QString::fromUtf8(v.content);
        v.size = v.content.size();
        v.timestamp = QDateTime::currentDateTime();
        context.insert(std::make_shared<ClipboardItem>(v));
    }
    context.save();
}

} // namespace

// Launching Quillbox while it runs, and after it crashed.
class TestSecondLaunch : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        UserDefaults::standard().set(QStringLiteral("hasCompletedOnboarding"), true);
        UserDefaults::standard().sync();
    }

    void aSecondLaunchBringsTheRunningOneForward()
    {
        Quillbox first;
        QVERIFY2(first.waitForLine(kReady), qPrintable(first.lines().join(u'\n')));
        // Its history window opens by itself; close it with the main hotkey.
        QVERIFY(desktop::waitUntil([&] { return showsHistoryWindow(first.pid()); }));
        desktop::xdotool({"key", "ctrl+shift+space"});
        QVERIFY(desktop::waitUntil([&] { return !showsHistoryWindow(first.pid()); }));

        Quillbox second;
        QCOMPARE(second.exitCode(), 0);
        QVERIFY2(second.lines().contains(kHandedOver), qPrintable(second.lines().join(u'\n')));
        QVERIFY(!second.lines().contains(kReady));
        QVERIFY(first.waitForLine(kReopened));
        QVERIFY(desktop::waitUntil([&] { return showsHistoryWindow(first.pid()); }));
        QVERIFY(first.errorLines().isEmpty() || !first.errorLines().join(u'\n').contains(QStringLiteral("❌")));
    }

    void aCrashedInstanceIsTakenOver_data()
    {
        QTest::addColumn<bool>("otherHost");
        QTest::newRow("lock of this host") << false;
        QTest::newRow("lock naming another host") << true;
    }
    void aCrashedInstanceIsTakenOver()
    {
        QFETCH(bool, otherHost);
        const QString lockFile = QFileInfo(ModelContainerProvider::storeURL()).path() + QStringLiteral("/Quillbox.lock");
        {
            Quillbox crashed;
            QVERIFY(crashed.waitForLine(kReady));
            crashed.crash();
        }
        QVERIFY(QFile::exists(lockFile));
        if (otherHost) {
            QFile lock(lockFile);
            QVERIFY(lock.open(QIODevice::ReadOnly));
            QList<QByteArray> fields = lock.readAll().split('\n');
            lock.close();
            QVERIFY(fields.size() >= 3);
            fields[2] = "another-host";
            QVERIFY(lock.open(QIODevice::WriteOnly | QIODevice::Truncate));
            lock.write(fields.join('\n'));
        }

        // The next launch starts as usual, and a launch after it hands over.
        Quillbox next;
        QVERIFY2(next.waitForLine(kReady), qPrintable((next.lines() + next.errorLines()).join(u'\n')));
        Quillbox after;
        QCOMPARE(after.exitCode(), 0);
        QVERIFY(after.lines().contains(kHandedOver));
        QVERIFY(next.waitForLine(kReopened));
    }
};

// Launching with the store on a disk that is full or read-only: the history
// stays as it is, the user is told what is wrong and where, the exit status
// is 1.
class TestLaunchOnABadDisk : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void cleanup()
    {
        qbtest::remountTmpfs(QStringLiteral("rw"));
        qbtest::freeTmpfs();
    }
    void init() { QDir(qbtest::tmpfs() + QStringLiteral("/share")).removeRecursively(); }

    void theHistoryStaysAndTheUserIsTold_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("reason");
        QTest::newRow("full disk") << "full" << "the disk is full";
        QTest::newRow("read-only disk") << "read-only" << "the disk is read-only";
    }
    void theHistoryStaysAndTheUserIsTold()
    {
        QFETCH(QString, fault);
        QFETCH(QString, reason);
        QVERIFY2(!qbtest::tmpfs().isEmpty(), "runs with a tmpfs of its own");
        FakeNotificationServer server;
        BusService served(&server, QStringLiteral("org.freedesktop.Notifications"),
                          QStringLiteral("/org/freedesktop/Notifications"));
        QVERIFY(served.ok);

        // The history lives on the small disk.
        const QString data = qbtest::tmpfs() + QStringLiteral("/share");
        const QString storeFile = data + QStringLiteral("/Quillbox/Quillbox.store");
        storeClips(storeFile, 3);
        QFile store(storeFile);
        QVERIFY(store.open(QIODevice::ReadOnly));
        const QByteArray before = store.readAll();
        store.close();
        if (fault == u"full")
            QVERIFY(qbtest::fillTmpfs(0));
        else
            QVERIFY(qbtest::remountTmpfs(QStringLiteral("ro")));

        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_DATA_HOME"), data);
        Quillbox app(environment);
        QCOMPARE(app.exitCode(), 1);  // not an abort
        const QString message = QStringLiteral("Quillbox can’t open its history at %1: %2. Nothing was moved or "
                                               "deleted; once that is mended, start Quillbox again.")
                                    .arg(storeFile, reason);
        QVERIFY2(app.errorLines().contains(QStringLiteral("❌ ") + message), qPrintable(app.errorLines().join(u'\n')));
        QVERIFY(desktop::waitUntil([&] { return !server.received.isEmpty(); }));
        QCOMPARE(server.received.first().summary, QStringLiteral("Quillbox can’t open its history"));
        QCOMPARE(server.received.first().body, message);

        // Nothing moved: with room again, the same history opens.
        cleanup();
        QVERIFY(store.open(QIODevice::ReadOnly));
        QCOMPARE(store.readAll(), before);
        QVERIFY(!QFileInfo::exists(QFileInfo(storeFile).path() + QStringLiteral("/Backups")));
        auto container = ModelContainer::open(storeFile, ModelContainer::quillboxSchema());
        ModelContext context(*container);
        QCOMPARE(context.fetchCount(FetchDescriptor<ClipboardItem>()), 3);
    }
};

QB_DESKTOP_TEST(TestSecondLaunch)
QB_TMPFS_DESKTOP_TEST(TestLaunchOnABadDisk)
#include "tst_launch_desktop.moc"
