#include "BusService.h"
#include "Desktop.h"
#include "FakeNotificationServer.h"
#include "QuillboxProcess.h"
#include "StoreDamage.h"
#include "TestSupport.h"
#include "TextPictures.h"

#include "ClipboardItem.h"
#include "ModelContainer.h"
#include "ModelContainerProvider.h"
#include "ModelContext.h"
#include "UserDefaults.h"
#include "platform/AppInstance.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QScopeGuard>
#include <QSettings>
#include <QTemporaryDir>
#include <QUrl>

#include <memory>

#include <csignal>
#include <unistd.h>

namespace {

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

// The shown windows of a process, with their names and geometry.
QString shownWindows(qint64 pid)
{
    QString out;
    const desktop::Result found =
        desktop::xdotool({"search", "--onlyvisible", "--pid", QString::number(pid), "--name", ".*"});
    for (const QByteArray &id : found.out.split('\n')) {
        if (id.trimmed().isEmpty())
            continue;
        const QString window = QString::fromLatin1(id.trimmed());
        out += u'\n' + window + u' ' + QString::fromUtf8(desktop::xdotool({"getwindowname", window}).out.trimmed()) + u' '
               + QString::fromUtf8(desktop::xdotool({"getwindowgeometry", window}).out.simplified());
    }
    return out.isEmpty() ? QStringLiteral("none") : out;
}

// Waits until a launch is ready and closes, with the main hotkey, the
// history window that it opens by itself. The program is still launching
// (on a busy machine its first window and the hotkey's answer take long).
bool readyWithHistoryClosed(Quillbox &app)
{
    if (!app.waitForLine(kReady))
        return false;
    if (!desktop::waitUntil([&] { return showsHistoryWindow(app.pid()); }, desktop::kLaunchMs)) {
        qWarning("The history window was not shown; the program's windows: %s", qPrintable(shownWindows(app.pid())));
        return false;
    }
    desktop::xdotool({"key", "ctrl+alt+space"});
    if (!desktop::waitUntil([&] { return !showsHistoryWindow(app.pid()); }, desktop::kLaunchMs)) {
        qWarning("The history window stayed after the hotkey; the program's windows: %s", qPrintable(shownWindows(app.pid())));
        return false;
    }
    return true;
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

// The owner, group and other bits of a file's mode.
QFileDevice::Permissions modeOf(const QString &path)
{
    constexpr auto bits = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
        | QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
        | QFileDevice::WriteOther | QFileDevice::ExeOther;
    return QFile::permissions(path) & bits;
}

const QFileDevice::Permissions kPrivateFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// A second X display of the test's own (no window manager, no one on it).
struct OtherDisplay {
    QProcess server;
    QString name;
    OtherDisplay()
    {
        server.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                                              QStringLiteral("0"), QStringLiteral("800x600x24"), QStringLiteral("-nolisten"),
                                              QStringLiteral("tcp")});
        QByteArray out;
        desktop::waitUntil([&] {
            out += server.readAllStandardOutput();
            return out.contains('\n') || server.state() == QProcess::NotRunning;
        });
        bool ok = false;
        out.trimmed().toInt(&ok);
        if (ok)
            name = u':' + QString::fromLatin1(out.trimmed());
    }
    ~OtherDisplay()
    {
        server.terminate();
        server.waitForFinished(3000);
    }
};

// Whether a process runs a thread of this name (as /proc shows it, cut to 15 bytes).
bool runsThread(qint64 pid, const QByteArray &name)
{
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks.filePath(task) + QStringLiteral("/comm"));
        if (comm.open(QIODevice::ReadOnly) && comm.readAll().trimmed() == name)
            return true;
    }
    return false;
}

// The processes whose environment holds `entry` (a launch's own mark).
QList<qint64> processesMarked(const QByteArray &entry)
{
    QList<qint64> found;
    const QDir proc(QStringLiteral("/proc"));
    for (const QString &name : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool isProcess = false;
        const qint64 pid = name.toLongLong(&isProcess);
        QFile environment(proc.filePath(name) + QStringLiteral("/environ"));
        if (isProcess && environment.open(QIODevice::ReadOnly) && environment.readAll().split('\0').contains(entry))
            found << pid;
    }
    return found;
}

// Whether a lock file can be taken now (nobody holds it).
bool lockIsFree(const QString &path)
{
    QLockFile lock(path);
    lock.setStaleLockTime(0);
    return lock.tryLock(0);
}

} // namespace

// Quitting always ends the process, and lets go of the store first.
class TestQuit : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        UserDefaults::standard().set(QStringLiteral("hasCompletedOnboarding"), true);
        UserDefaults::standard().sync();
    }

    // A file clip's preview loads its icon on Qt Quick's image thread, which
    // the views' engine waited for, for good, as it was deleted at quit.
    void quitEndsWhileAFileIconLoads()
    {
        QTemporaryDir files;
        const QString pdf = files.filePath(QStringLiteral("report.pdf"));
        {
            QFile file(pdf);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("%PDF-1.4\n1 0 obj<</Type/Catalog/Pages 2 0 R>>endobj\n2 0 obj<</Type/Pages/Kids[]/Count 0>>"
                       "endobj\ntrailer<</Root 1 0 R>>\n%%EOF\n");
        }
        const QString lockFile = QFileInfo(ModelContainerProvider::storeURL()).path() + QStringLiteral("/Quillbox.lock");
        const QString stopped = QStringLiteral("✅ Quillbox stopped");
        // The hang came in most quits, not all.
        for (int round = 0; round < 5; ++round) {
            Quillbox app;
            QVERIFY2(app.waitForLine(kReady), qPrintable(app.lines().join(u'\n')));
            QVERIFY(desktop::waitUntil([&] { return showsHistoryWindow(app.pid()); }, desktop::kLaunchMs));
            QVERIFY(desktop::xclipSet(QUrl::fromLocalFile(pdf).toEncoded() + '\0', QStringLiteral("text/uri-list")));
            // The preview of the new clip asks for the icon of its type.
            QVERIFY2(desktop::waitUntil([&] { return runsThread(app.pid(), "QQuickPixmapRea"); }),
                     qPrintable(app.lines().join(u'\n')));
            ::kill(pid_t(app.pid()), SIGTERM);
            QVERIFY2(app.waitForLine(stopped), qPrintable((app.lines() + app.errorLines()).join(u'\n')));
            // Once it says so, another launch may take the store.
            QVERIFY(lockIsFree(lockFile));
            QCOMPARE(app.exitCode(), 0);
        }
    }

    // Work that cannot be cut short does not hold a quit up: the text engine
    // loading its data (many seconds on a busy machine) or a picture file
    // that never comes (a network folder that hangs). The program ends while
    // the work is still held there, its store whole and left as a quit leaves
    // it, and the picture's clip kept for the next launch to read. With its
    // deadline far off, the program ends as soon as its store is closed: the
    // worker still held is not waited for. Nothing of the program is left
    // running after it, also not what frees its memory.
    void quitEndsWhateverAWorkerIsDoing_data()
    {
        QTest::addColumn<QString>("heldAt");
        QTest::addColumn<bool>("asFile");
        QTest::addColumn<bool>("farDeadline");
        QTest::newRow("the text engine loading its data") << QStringLiteral("eng.traineddata") << false << false;
        QTest::newRow("a picture file that never comes") << QStringLiteral("never-comes.png") << true << false;
        QTest::newRow("the text engine loading its data, no deadline near")
            << QStringLiteral("eng.traineddata") << false << true;
    }
    void quitEndsWhateverAWorkerIsDoing()
    {
        QFETCH(QString, heldAt);
        QFETCH(bool, asFile);
        QFETCH(bool, farDeadline);
        QFile::remove(ModelContainerProvider::storeURL());
        const QByteArray picture = textpictures::png(textPicture({QStringLiteral("Minutes of the meeting")}));
        QTemporaryDir files;
        const HoldPoint worker({QStringLiteral("open:") + heldAt});
        {
            QProcessEnvironment environment = worker.environment();
            environment.insert(QStringLiteral("QB_TEST_LAUNCH"), QString::number(QCoreApplication::applicationPid()));
            if (farDeadline)
                environment.insert(QStringLiteral("QUILLBOX_QUIT_DEADLINE_MS"), QStringLiteral("600000"));
            Quillbox app(environment);
            QVERIFY2(app.waitForLine(kReady), qPrintable(app.lines().join(u'\n')));
            if (asFile) {
                QFile file(files.filePath(heldAt));
                QVERIFY(file.open(QIODevice::WriteOnly) && file.write(picture) == picture.size());
                file.close();
                QVERIFY(desktop::xclipSet(QUrl::fromLocalFile(file.fileName()).toEncoded() + '\0',
                                          QStringLiteral("text/uri-list")));
            } else {
                QVERIFY(desktop::xclipSet(picture, QStringLiteral("image/png")));
            }
            QVERIFY2(worker.reached(), qPrintable((app.lines() + app.errorLines()).join(u'\n')));
            int exitCode = -1;
            QVERIFY(app.terminate(&exitCode));
            QCOMPARE(exitCode, 0);
            QVERIFY2(app.lines().contains(QStringLiteral("✅ Quillbox stopped")), qPrintable(app.lines().join(u'\n')));
            if (farDeadline)
                QVERIFY2(!app.lines().contains(QStringLiteral("⏭️ Quitting without waiting for the work still under way")),
                         qPrintable(app.lines().join(u'\n')));
            const QByteArray mark = "QB_TEST_LAUNCH=" + QByteArray::number(QCoreApplication::applicationPid());
            QVERIFY2(desktop::waitUntil([&] { return processesMarked(mark).isEmpty(); }),
                     "a process of the program is left running after its quit");
        }
        // Whole (every page is checked as it opens), with the picture read from the clipboard.
        {
            auto container = ModelContainer::open(ModelContainerProvider::storeURL(), ModelContainer::quillboxSchema());
            QVERIFY(container);
            ModelContext context(*container);
            const QList<ClipboardItemPtr> clips = context.fetch(FetchDescriptor<ClipboardItem>());
            if (!asFile) {
                QCOMPARE(clips.size(), 1);
                QCOMPARE(clips.first()->clipboardType(), ClipboardType::image);
            }
        }
        // The next launch finds the store as a quit leaves it: no check of its pages.
        Quillbox next;
        QVERIFY2(next.waitForLine(kReady), qPrintable((next.lines() + next.errorLines()).join(u'\n')));
        QVERIFY2(!next.lines().contains(QStringLiteral("🔍 The last run did not end cleanly: checking the store")),
                 qPrintable(next.lines().join(u'\n')));
        int exitCode = -1;
        QVERIFY(next.terminate(&exitCode));
        QCOMPARE(exitCode, 0);
    }
};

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
        QVERIFY2(readyWithHistoryClosed(first), qPrintable(first.lines().join(u'\n')));

        Quillbox second;
        QCOMPARE(second.exitCode(), 0);
        QVERIFY2(second.lines().contains(kHandedOver), qPrintable(second.lines().join(u'\n')));
        QVERIFY(!second.lines().contains(kReady));
        QVERIFY(first.waitForLine(kReopened));
        QVERIFY(desktop::waitUntil([&] { return showsHistoryWindow(first.pid()); }, desktop::kLaunchMs));
        QVERIFY(first.errorLines().isEmpty() || !first.errorLines().join(u'\n').contains(QStringLiteral("❌")));
    }

    // As a double-click launches twice: whichever comes second finds the
    // other still starting, waits for it to listen and hands over.
    void twoLaunchesAtOnceLeaveOneInstance()
    {
        for (int round = 0; round < 5; ++round) {
            Quillbox a;
            QTest::qWait(50);
            Quillbox b;
            Quillbox *ended = nullptr;
            QVERIFY(desktop::waitUntil([&] { return (ended = a.exitCode(0) != -2 ? &a : b.exitCode(0) != -2 ? &b : nullptr); },
                                       desktop::kLaunchMs));
            Quillbox &running = ended == &a ? b : a;
            QVERIFY2(ended->exitCode() == 0, qPrintable((ended->lines() + ended->errorLines()).join(u'\n')));
            QVERIFY2(ended->lines().contains(kHandedOver),
                     qPrintable((ended->lines() + ended->errorLines()).join(u'\n')));
            QVERIFY2(running.waitForLine(kReady), qPrintable(running.lines().join(u'\n')));
            QVERIFY(running.waitForLine(kReopened));
            QCOMPARE(running.exitCode(300), -2);
        }
    }

    // A launch that takes long to open the store (a busy machine, a large
    // store checked after a crash) holds the lock while it starts: a second
    // launch waits for it, however long that takes, and then hands over.
    void aLaunchWaitsForOneThatIsSlowToStart()
    {
        const HoldPoint atTheStore({QStringLiteral("open:") + ModelContainerProvider::storeURL()});
        Quillbox slow(atTheStore.environment());
        QVERIFY2(atTheStore.reached(), qPrintable((slow.lines() + slow.errorLines()).join(u'\n')));

        Quillbox second;
        QVERIFY2(second.waitForLine(QStringLiteral("ℹ️ Quillbox is starting (process %1): waiting for it").arg(slow.pid())),
                 qPrintable((second.lines() + second.errorLines()).join(u'\n')));
        // Longer than any fixed wait for it would have been: past the 10 s
        // the launch waits for an answer from one that is no longer starting.
        QTest::qWait(12000);
        QCOMPARE(second.exitCode(0), -2);

        atTheStore.release();
        QCOMPARE(second.exitCode(), 0);
        QVERIFY2(second.lines().contains(kHandedOver), qPrintable((second.lines() + second.errorLines()).join(u'\n')));
        QVERIFY(slow.waitForLine(kReady));
        QVERIFY(slow.waitForLine(kReopened));
        QVERIFY(desktop::waitUntil([&] { return showsHistoryWindow(slow.pid()); }, desktop::kLaunchMs));
    }

    // One that was starting and ended before it listened: the waiting
    // launch takes its place.
    void aLaunchTakesOverFromOneThatDiedStarting()
    {
        const HoldPoint atTheStore({QStringLiteral("open:") + ModelContainerProvider::storeURL()});
        Quillbox dying(atTheStore.environment());
        QVERIFY(atTheStore.reached());
        Quillbox second;
        QVERIFY(second.waitForLine(QStringLiteral("ℹ️ Quillbox is starting (process %1): waiting for it").arg(dying.pid())));
        dying.crash();
        QVERIFY2(second.waitForLine(kReady), qPrintable((second.lines() + second.errorLines()).join(u'\n')));
        QVERIFY(desktop::waitUntil([&] { return showsHistoryWindow(second.pid()); }, desktop::kLaunchMs));
    }

    // On a busy machine the running instance answers late (starved for
    // seconds, here stopped until the launch says it waits): the launch asks
    // once and waits for its answer, and the instance comes forward once.
    void aLaunchWaitsForTheAnswerOfABusyInstance()
    {
        Quillbox first;
        QVERIFY2(readyWithHistoryClosed(first), qPrintable(first.lines().join(u'\n')));
        QCOMPARE(::kill(pid_t(first.pid()), SIGSTOP), 0);
        auto goOn = qScopeGuard([&] { ::kill(pid_t(first.pid()), SIGCONT); });

        Quillbox second;
        const QString waiting = QStringLiteral("ℹ️ Quillbox (process %1) is busy: waiting for its answer").arg(first.pid());
        QVERIFY(desktop::waitUntil([&] { return second.lines().contains(waiting) || second.exitCode(0) != -2; },
                                   desktop::kLaunchMs));
        QVERIFY2(second.exitCode(0) == -2, qPrintable((second.lines() + second.errorLines()).join(u'\n')));
        goOn.dismiss();
        QCOMPARE(::kill(pid_t(first.pid()), SIGCONT), 0);

        QCOMPARE(second.exitCode(), 0);
        QVERIFY2(second.lines().contains(kHandedOver), qPrintable((second.lines() + second.errorLines()).join(u'\n')));
        QVERIFY(first.waitForLine(kReopened));
        QVERIFY(desktop::waitUntil([&] { return showsHistoryWindow(first.pid()); }, desktop::kLaunchMs));
        QCOMPARE(first.lines().count(kReopened), 1);
    }

    // The abstract socket's name is known to every user: one that another
    // user took first keeps launches from reaching the instance by it (it
    // never answers for it). Where it is the only way to the instance (no
    // runtime folder, something in the way of the socket file), both the
    // instance and a later launch say at once which name another user holds.
    void aSocketNameAnotherUserHoldsIsNamed()
    {
        if (::geteuid() != 0)
            QSKIP("acting as another user needs root");
        const QString storeFolder = QFileInfo(ModelContainerProvider::storeURL()).path();
        const QString name = AppInstance(storeFolder).abstractName();
        QProcess squatter;
        squatter.start(QStringLiteral("python3"),
                       {QStringLiteral("-c"),
                        QStringLiteral("import os, socket, sys\n"
                                       "os.setgid(65534); os.setuid(65534)\n"
                                       "s = socket.socket(socket.AF_UNIX)\n"
                                       "s.bind(b'\\0' + sys.argv[1].encode())\n"
                                       "s.listen(8)\n"
                                       "print('ready', flush=True)\n"
                                       "sys.stdin.read()\n"),
                        name});
        auto stop = qScopeGuard([&] {
            squatter.closeWriteChannel();
            squatter.waitForFinished(5000);
        });
        QVERIFY(desktop::waitUntil([&] { return squatter.canReadLine() || squatter.state() == QProcess::NotRunning; }));
        QCOMPARE(squatter.readLine().trimmed(), QByteArray("ready"));

        const QString socket = storeFolder + QStringLiteral("/Quillbox.socket");
        QFile::remove(socket);
        QVERIFY(QDir().mkpath(socket));
        const auto removeFolder = qScopeGuard([&] { QDir(socket).removeRecursively(); });
        QProcessEnvironment noRuntime = QProcessEnvironment::systemEnvironment();
        noRuntime.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        const QString taken = QStringLiteral("⚠️ Another user (uid 65534) holds the socket name @%1, Quillbox's own: "
                                             "Quillbox cannot be reached through it")
                                  .arg(name);
        Quillbox first(noRuntime);
        QVERIFY2(first.waitForLine(kReady), qPrintable((first.lines() + first.errorLines()).join(u'\n')));
        QVERIFY2(first.errorLines().contains(taken), qPrintable(first.errorLines().join(u'\n')));

        Quillbox second(noRuntime);
        QCOMPARE(second.exitCode(), 1);
        QVERIFY2(second.errorLines().contains(taken), qPrintable(second.errorLines().join(u'\n')));
        QVERIFY2(second.errorLines().contains(QStringLiteral("❌ Quillbox is already running (process %1), but another "
                                                             "user (uid 65534) holds the socket name @%2 it is reached by.")
                                                  .arg(first.pid())
                                                  .arg(name)),
                 qPrintable((second.lines() + second.errorLines()).join(u'\n')));
        QVERIFY(!first.lines().contains(kReopened));
    }

    // A folder where the socket beside the lock belongs (with no runtime
    // folder, the only socket file) does not keep later launches out.
    void aFolderInTheWayOfTheSocketDoesNotKeepLaunchesOut()
    {
        const QString socket = QFileInfo(ModelContainerProvider::storeURL()).path() + QStringLiteral("/Quillbox.socket");
        QFile::remove(socket);  // an earlier test's
        QVERIFY(QDir().mkpath(socket));
        const auto removeFolder = qScopeGuard([&] { QDir(socket).removeRecursively(); });
        QProcessEnvironment noRuntime = QProcessEnvironment::systemEnvironment();
        noRuntime.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        Quillbox first(noRuntime);
        QVERIFY2(readyWithHistoryClosed(first), qPrintable((first.lines() + first.errorLines()).join(u'\n')));
        QVERIFY2(first.errorLines().contains(QStringLiteral("⚠️ Later launches cannot reach this one at %1: something "
                                                            "else is in the way there (move it elsewhere to use that path)")
                                                 .arg(socket)),
                 qPrintable(first.errorLines().join(u'\n')));
        Quillbox second(noRuntime);
        QCOMPARE(second.exitCode(), 0);
        QVERIFY2(second.lines().contains(kHandedOver), qPrintable((second.lines() + second.errorLines()).join(u'\n')));
        QVERIFY(first.waitForLine(kReopened));
        QVERIFY(QFileInfo(socket).isDir());  // the user's, left as it is
    }

    // Without the runtime folder (or with another one) the running instance
    // is still found, as the lock is, in the data folder.
    void aLaunchFindsTheInstanceWithoutTheRuntimeFolder_data()
    {
        QTest::addColumn<bool>("firstHasIt");
        QTest::addColumn<bool>("secondHasIt");
        QTest::newRow("second launch without it") << true << false;
        QTest::newRow("first launch without it") << false << true;
        QTest::newRow("neither has it") << false << false;
    }
    void aLaunchFindsTheInstanceWithoutTheRuntimeFolder()
    {
        QFETCH(bool, firstHasIt);
        QFETCH(bool, secondHasIt);
        auto environment = [](bool runtime) {
            QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
            if (!runtime)
                e.remove(QStringLiteral("XDG_RUNTIME_DIR"));
            return e;
        };
        Quillbox first(environment(firstHasIt));
        QVERIFY2(readyWithHistoryClosed(first), qPrintable((first.lines() + first.errorLines()).join(u'\n')));

        Quillbox second(environment(secondHasIt));
        QCOMPARE(second.exitCode(), 0);
        QVERIFY2(second.lines().contains(kHandedOver), qPrintable((second.lines() + second.errorLines()).join(u'\n')));
        QVERIFY(first.waitForLine(kReopened));
        QVERIFY(desktop::waitUntil([&] { return showsHistoryWindow(first.pid()); }, desktop::kLaunchMs));
    }

    // A process draws on one X display: a launch on another display is told
    // plainly where Quillbox runs, and nothing opens on the first display.
    void aLaunchOnAnotherDisplayIsToldWhereQuillboxRuns()
    {
        OtherDisplay other;
        QVERIFY2(!other.name.isEmpty(), "a second Xvfb display");
        const QString here = qEnvironmentVariable("DISPLAY");
        Quillbox first;
        QVERIFY2(readyWithHistoryClosed(first), qPrintable(first.lines().join(u'\n')));

        QProcessEnvironment elsewhere = QProcessEnvironment::systemEnvironment();
        elsewhere.insert(QStringLiteral("DISPLAY"), other.name);
        Quillbox second(elsewhere);
        QCOMPARE(second.exitCode(), 1);
        QVERIFY2(second.errorLines().contains(QStringLiteral("ℹ️ Quillbox is already running on display ") + here),
                 qPrintable((second.lines() + second.errorLines()).join(u'\n')));
        QVERIFY(!second.lines().contains(kHandedOver));
        QVERIFY(!second.lines().contains(kReady));
        QVERIFY(!first.lines().contains(kReopened));
        QVERIFY(!showsHistoryWindow(first.pid()));

        // The same display named another way is this display.
        QProcessEnvironment same = QProcessEnvironment::systemEnvironment();
        same.insert(QStringLiteral("DISPLAY"), here + QStringLiteral(".0"));
        Quillbox third(same);
        QCOMPARE(third.exitCode(), 0);
        QVERIFY2(third.lines().contains(kHandedOver), qPrintable((third.lines() + third.errorLines()).join(u'\n')));
        QVERIFY(first.waitForLine(kReopened));
        QVERIFY(desktop::waitUntil([&] { return showsHistoryWindow(first.pid()); }, desktop::kLaunchMs));
    }

    void theInstanceLockIsTheUsersAlone()
    {
        const QString lockFile = QFileInfo(ModelContainerProvider::storeURL()).path() + QStringLiteral("/Quillbox.lock");
        Quillbox running;
        QVERIFY2(running.waitForLine(kReady), qPrintable(running.lines().join(u'\n')));
        QVERIFY(QFile::exists(lockFile));
        QCOMPARE(modeOf(lockFile), kPrivateFile);
        QCOMPARE(modeOf(ModelContainerProvider::storeURL()), kPrivateFile);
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
        QCOMPARE(modeOf(lockFile), kPrivateFile);  // the lock it made in place of the crashed one's
        Quillbox after;
        QCOMPARE(after.exitCode(), 0);
        QVERIFY(after.lines().contains(kHandedOver));
        QVERIFY(next.waitForLine(kReopened));
    }

    // The whole store is read through at launch only when the last run did
    // not end cleanly (it was killed); a quit leaves nothing to check.
    void theStoreIsCheckedAtLaunchOnlyAfterAnUncleanEnd()
    {
        const QString checking = QStringLiteral("🔍 The last run did not end cleanly: checking the store");
        const QString marker = QFileInfo(ModelContainerProvider::storeURL()).path() + QStringLiteral("/Quillbox.running");
        const auto quit = [](Quillbox &app) {
            int exitCode = -1;
            return app.terminate(&exitCode) && exitCode == 0;
        };
        {
            Quillbox first;
            QVERIFY2(first.waitForLine(kReady), qPrintable(first.lines().join(u'\n')));
            QCOMPARE(modeOf(marker), kPrivateFile);
            QVERIFY(quit(first));
            QVERIFY(!QFileInfo::exists(marker));
        }
        {
            Quillbox afterQuit;
            QVERIFY2(afterQuit.waitForLine(kReady), qPrintable(afterQuit.lines().join(u'\n')));
            QVERIFY2(!afterQuit.lines().contains(checking), qPrintable(afterQuit.lines().join(u'\n')));
            afterQuit.crash();
        }
        QVERIFY(QFileInfo::exists(marker));
        Quillbox afterKill;
        QVERIFY2(afterKill.waitForLine(kReady), qPrintable(afterKill.lines().join(u'\n')));
        QVERIFY(afterKill.lines().contains(checking));
        QVERIFY(quit(afterKill));
    }
};

// Launching with a store that cannot be opened as it is: on a disk that is
// full or read-only the history stays as it is, the user is told what is
// wrong and where, the exit status is 1; a damaged store is rebuilt and the
// user told how many clips were saved.
class TestLaunchWithAFaultyStore : public QObject
{
    Q_OBJECT
    FakeNotificationServer m_server;
    std::unique_ptr<BusService> m_served;

    // The history lives on the small disk.
    static QString data() { return qbtest::tmpfs() + QStringLiteral("/share"); }
    static QString storeFile() { return data() + QStringLiteral("/Quillbox/Quillbox.store"); }
    static QProcessEnvironment environment()
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_DATA_HOME"), data());
        return environment;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(!qbtest::tmpfs().isEmpty(), "runs with a tmpfs of its own");
        m_served = std::make_unique<BusService>(&m_server, QStringLiteral("org.freedesktop.Notifications"),
                                                QStringLiteral("/org/freedesktop/Notifications"));
        QVERIFY(m_served->ok);
    }
    void cleanup()
    {
        qbtest::remountTmpfs(QStringLiteral("rw"));
        qbtest::freeTmpfs();
    }
    void init()
    {
        QDir(data()).removeRecursively();
        m_server.received.clear();
    }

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
        const QString storeFile = this->storeFile();
        storeClips(storeFile, 3);
        QFile store(storeFile);
        QVERIFY(store.open(QIODevice::ReadOnly));
        const QByteArray before = store.readAll();
        store.close();
        if (fault == u"full")
            QVERIFY(qbtest::fillTmpfs(0));
        else
            QVERIFY(qbtest::remountTmpfs(QStringLiteral("ro")));

        Quillbox app(environment());
        QCOMPARE(app.exitCode(), 1);  // not an abort
        const QString message = QStringLiteral("Quillbox can’t open its history at %1: %2. Nothing was moved or "
                                               "deleted; once that is mended, start Quillbox again.")
                                    .arg(storeFile, reason);
        QVERIFY2(app.errorLines().contains(QStringLiteral("❌ ") + message), qPrintable(app.errorLines().join(u'\n')));
        QVERIFY(desktop::waitUntil([&] { return !m_server.received.isEmpty(); }));
        QCOMPARE(m_server.received.first().summary, QStringLiteral("Quillbox can’t open its history"));
        QCOMPARE(m_server.received.first().body, message);

        // Nothing moved: with room again, the same history opens.
        cleanup();
        QVERIFY(store.open(QIODevice::ReadOnly));
        QCOMPARE(store.readAll(), before);
        QVERIFY(!QFileInfo::exists(QFileInfo(storeFile).path() + QStringLiteral("/Backups")));
        auto container = ModelContainer::open(storeFile, ModelContainer::quillboxSchema());
        ModelContext context(*container);
        QCOMPARE(context.fetchCount(FetchDescriptor<ClipboardItem>()), 3);
    }

    void aDamagedStoreIsRebuiltAndKeepsCapturing_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<int>("clips");
        // Every save failed with "database disk image is malformed" before.
        QTest::newRow("zeroed index page") << "ZCLIPBOARDITEM_timestamp" << 40;
        // The clips' rows are all on the leaves below the lost root.
        QTest::newRow("zeroed root page of the clips") << "ZCLIPBOARDITEM" << 3000;
    }
    void aDamagedStoreIsRebuiltAndKeepsCapturing()
    {
        QFETCH(QString, page);
        QFETCH(int, clips);
        const QString storeFile = this->storeFile();
        storeClips(storeFile, clips);
        QVERIFY(qbtest::zeroStorePage(storeFile, qbtest::rootPage(storeFile, page)));

        Quillbox app(environment());
        QVERIFY2(app.waitForLine(kReady), qPrintable((app.lines() + app.errorLines()).join(u'\n')));
        QVERIFY(desktop::waitUntil([&] { return !m_server.received.isEmpty(); }));
        QCOMPARE(m_server.received.first().summary, QStringLiteral("Quillbox repaired its history"));
        const QStringList backups = QDir(QFileInfo(storeFile).path() + QStringLiteral("/Backups"))
                                        .entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        QCOMPARE(backups.size(), 1);
        QCOMPARE(m_server.received.first().body,
                 QStringLiteral("The history file was damaged. %1 clips were saved; the damaged file is kept in %2.")
                     .arg(clips)
                     .arg(QFileInfo(storeFile).path() + QStringLiteral("/Backups/") + backups.first()));

        // Copies are kept again.
        QVERIFY(desktop::xclipSet("copied after the repair"));
        auto stored = [&] {
            SQLite::Database db(storeFile.toStdString(), SQLite::OPEN_READONLY, kStoreBusyMs);
            return db.execAndGet("SELECT count(*) FROM ZCLIPBOARDITEM").getInt();
        };
        QVERIFY2(desktop::waitUntil([&] { return stored() == clips + 1; }),
                 qPrintable((app.lines() + app.errorLines()).join(u'\n')));
        int exitCode = -1;
        QVERIFY(app.terminate(&exitCode));
        QCOMPARE(exitCode, 0);
        QVERIFY2(!(app.lines() + app.errorLines()).join(u'\n').contains(QStringLiteral("malformed")), qPrintable((app.lines() + app.errorLines()).join(u'\n')));
        QVERIFY(qbtest::quickCheckPasses(storeFile));
        auto container = ModelContainer::open(storeFile, ModelContainer::quillboxSchema());
        ModelContext context(*container);
        QCOMPARE(context.fetchCount(FetchDescriptor<ClipboardItem>()), clips + 1);
    }

    // Damage found while the program runs (here: before the background check
    // of a store the last run quit cleanly) is repaired off the main thread;
    // every copy made meanwhile, also while saving cannot work at all, is
    // kept in order and saved into the rebuilt store, and a second launch
    // meanwhile hands over.
    void copiesMadeWhileTheStoreIsRepairedAreKept_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<int>("clips");
        QTest::newRow("zeroed index page") << "ZCLIPBOARDITEM_timestamp" << 40;
        QTest::newRow("zeroed root page of the clips") << "ZCLIPBOARDITEM" << 3000;
    }
    void copiesMadeWhileTheStoreIsRepairedAreKept()
    {
        QFETCH(QString, page);
        QFETCH(int, clips);
        const QString storeFile = this->storeFile();
        storeClips(storeFile, clips);
        QVERIFY(qbtest::zeroStorePage(storeFile, qbtest::rootPage(storeFile, page)));
        // The rebuild waits (it is slow on a large store) until released.
        const HoldPoint rebuild({QStringLiteral("open:") + storeFile + QStringLiteral(".rebuilding"),
                                 QStringLiteral("open:") + storeFile + QStringLiteral(".rebuilt")});
        Quillbox app(rebuild.environment(environment()));
        QVERIFY2(app.waitForLine(kReady), qPrintable((app.lines() + app.errorLines()).join(u'\n')));

        // Each copy is taken (held for the repair, or, before, failed to be
        // saved) before the next one replaces it.
        QStringList copies;
        const auto copy = [&](const QString &text) {
            copies.append(text);
            const auto taken = [&] {
                return app.countStartingWith(QStringLiteral("⏳ The history is being repaired"))
                       + app.countStartingWith(QStringLiteral("Failed to save clipboard item"));
            };
            return desktop::xclipSet(text.toUtf8()) && desktop::waitUntil([&] { return taken() == copies.size(); });
        };
        // Saving meets the damage, or the check finds it: the repair starts.
        for (int i = 1; i <= 3; ++i)
            QVERIFY2(copy(QStringLiteral("copied while damaged %1").arg(i)), qPrintable(app.lines().join(u'\n')));
        QVERIFY2(rebuild.reached(), qPrintable(app.lines().join(u'\n')));
        for (int i = 1; i <= 4; ++i)
            QVERIFY2(copy(QStringLiteral("copied during the rebuild %1").arg(i)), qPrintable(app.lines().join(u'\n')));
        Quillbox second(environment());
        QCOMPARE(second.exitCode(), 0);
        QVERIFY2(second.lines().contains(kHandedOver), qPrintable((second.lines() + second.errorLines()).join(u'\n')));

        rebuild.release();
        QVERIFY2(desktop::waitUntil([&] { return !m_server.received.isEmpty(); }, 60000),
                 qPrintable((app.lines() + app.errorLines()).join(u'\n')));
        QCOMPARE(m_server.received.first().summary, QStringLiteral("Quillbox repaired its history"));
        QVERIFY2(m_server.received.first().body.endsWith(
                     QStringLiteral(" The 7 copies made while it was repaired were kept too.")),
                 qPrintable(m_server.received.first().body));
        const auto newest = [&] {
            SQLite::Database db(storeFile.toStdString(), SQLite::OPEN_READONLY, kStoreBusyMs);
            SQLite::Statement q(db, "SELECT preview FROM ZCLIPBOARDITEM ORDER BY timestamp DESC, _pk DESC LIMIT 7");
            QStringList out;
            while (q.executeStep())
                out.prepend(QString::fromStdString(q.getColumn(0).getString()));
            return out;
        };
        QCOMPARE(newest(), copies);
        // What the launch reads of the stored clips waits for the rebuilt
        // store: read from the damaged one, it was given up on for the run.
        const auto withoutLanguage = [&] {
            SQLite::Database db(storeFile.toStdString(), SQLite::OPEN_READONLY, kStoreBusyMs);
            return db.execAndGet("SELECT count(*) FROM ZCLIPBOARDITEM WHERE codeLanguage IS NULL").getInt();
        };
        const auto lastLines = [&] {
            const QStringList all = app.lines() + app.errorLines();
            return all.mid(std::max<qsizetype>(0, all.size() - 15)).join(u'\n');
        };
        if (!desktop::waitWhileMoving(withoutLanguage, 0))
            qWarning().noquote().nospace() << "The language backlog stopped; where the program's threads are:\n"
                                           << app.threadStacks();
        QVERIFY2(withoutLanguage() == 0,
                 qPrintable(QStringLiteral("%1 clips still without a language; the program's last lines:\n%2")
                                .arg(withoutLanguage())
                                .arg(lastLines())));
        int exitCode = -1;
        QVERIFY(app.terminate(&exitCode));
        QVERIFY2(exitCode == 0, qPrintable((app.lines() + app.errorLines()).join(u'\n')));
        QVERIFY(qbtest::quickCheckPasses(storeFile));
        auto container = ModelContainer::open(storeFile, ModelContainer::quillboxSchema());
        ModelContext context(*container);
        QCOMPARE(context.fetchCount(FetchDescriptor<ClipboardItem>()), clips + 7);
    }

    // A kill between the damaged store going to the backup folder and the
    // rebuilt one taking its name: the next launch finishes the hand-over,
    // also where the damaged store could only be moved (no hard links).
    void aRepairCutShortIsFinishedAtTheNextLaunch_data()
    {
        QTest::addColumn<bool>("hardLinks");
        QTest::newRow("damaged store linked into the backup") << true;
        QTest::newRow("damaged store moved into the backup") << false;
    }
    void aRepairCutShortIsFinishedAtTheNextLaunch()
    {
        QFETCH(bool, hardLinks);
        const QString storeFile = this->storeFile();
        storeClips(storeFile, 40);
        QVERIFY(qbtest::zeroStorePage(storeFile, qbtest::rootPage(storeFile, QStringLiteral("ZCLIPBOARDITEM_timestamp"))));
        // The last run was killed: the store is checked, and rebuilt, at launch.
        QFile marker(QFileInfo(storeFile).path() + QStringLiteral("/Quillbox.running"));
        QVERIFY(marker.open(QIODevice::WriteOnly));
        marker.close();
        {
            const HoldPoint handOver({QStringLiteral("rename:") + storeFile});
            QProcessEnvironment env = handOver.environment(environment());
            if (!hardLinks)
                env.insert(QStringLiteral("QB_NO_HARD_LINKS"), QStringLiteral("1"));
            Quillbox killed(env);
            QVERIFY2(handOver.reached(), qPrintable((killed.lines() + killed.errorLines()).join(u'\n')));
            killed.crash();
        }
        QVERIFY(QFileInfo::exists(storeFile + QStringLiteral(".rebuilt")));
        QCOMPARE(QFileInfo::exists(storeFile), hardLinks);
        Quillbox next(environment());
        QVERIFY2(next.waitForLine(kReady), qPrintable((next.lines() + next.errorLines()).join(u'\n')));
        // The file rebuilt by the killed run, not a rebuild of its own.
        QVERIFY2(next.countStartingWith(QStringLiteral("✅ Rebuilt store put in place: 40 clips")) == 1,
                 qPrintable((next.lines() + next.errorLines()).join(u'\n')));
        QVERIFY(desktop::waitUntil([&] { return !m_server.received.isEmpty(); }));
        QCOMPARE(m_server.received.first().summary, QStringLiteral("Quillbox repaired its history"));
        QVERIFY2(m_server.received.first().body.startsWith(QStringLiteral("The history file was damaged. 40 clips were saved")),
                 qPrintable(m_server.received.first().body));
        int exitCode = -1;
        QVERIFY(next.terminate(&exitCode));
        QVERIFY(!QFileInfo::exists(storeFile + QStringLiteral(".rebuilt")));
        QVERIFY(qbtest::quickCheckPasses(storeFile));
        auto container = ModelContainer::open(storeFile, ModelContainer::quillboxSchema());
        ModelContext context(*container);
        QCOMPARE(context.fetchCount(FetchDescriptor<ClipboardItem>()), 40);
    }
};

QB_DESKTOP_TEST(TestQuit)
QB_DESKTOP_TEST(TestSecondLaunch)
QB_TMPFS_DESKTOP_TEST(TestLaunchWithAFaultyStore)
#include "tst_launch_desktop.moc"
