#include "Desktop.h"
#include "QuillboxProcess.h"
#include "TestSupport.h"

#include "ClipboardItem.h"
#include "ModelContainer.h"
#include "ModelContext.h"
#include "UserDefaults.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <SQLiteCpp/SQLiteCpp.h>

#include <memory>

#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

const QString kCaptureStarted = QStringLiteral("✅ Capture started");
const QString kCopied = QStringLiteral("copied during launch ");
// A copy stays on the clipboard this long before the next one replaces it
// (and xclip, which served it, ends).
constexpr int kCopyGapMs = 500;
// The copies cover the launch's first seconds.
constexpr int kCopies = 10;

QString storeFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + QStringLiteral("/Quillbox/Quillbox.store");
}

// The copies made here that are stored, in the order they were stored (read
// beside the running program).
QStringList storedCopies()
{
    QStringList out;
    try {
        SQLite::Database db(storeFile().toStdString(), SQLite::OPEN_READONLY, kStoreBusyMs);
        SQLite::Statement query(db, "SELECT preview FROM ZCLIPBOARDITEM WHERE preview LIKE ? ORDER BY _pk");
        query.bind(1, QString(kCopied + u'%').toStdString());
        while (query.executeStep())
            out.append(QString::fromStdString(query.getColumn(0).getString()));
    } catch (const SQLite::Exception &) {
        // Not there yet, or being written.
    }
    return out;
}

// Stores `count` text clips named `prefix` and their number (followed by
// `padding` bytes), a second apart from `start` on.
void addClips(const QByteArray &prefix, int count, const QDateTime &start, int padding = 0)
{
    auto container = ModelContainer::open(storeFile(), ModelContainer::quillboxSchema());
    ModelContext context(*container);
    for (int i = 0; i < count; ++i) {
        ClipboardItem::Values v;
        v.content = prefix + QByteArray::number(i) + QByteArray(padding, 'x');
        v.preview = QString::fromUtf8(v.content);
        v.size = v.content.size();
        v.timestamp = start.addSecs(i);
        context.insert(std::make_shared<ClipboardItem>(v));
    }
    context.save();
}

qint64 fileSize(const QString &path) { return QFileInfo::exists(path) ? QFileInfo(path).size() : 0; }

// The history window of the program, when it is shown and has the focus.
quint64 focusedHistoryWindow(qint64 pid)
{
    const quint64 active = desktop::activeWindow();
    for (const auto &[window, frame] : desktop::shownWindowsOf(pid))
        if (window == active && frame.size() == QSize(1280, 800))
            return window;
    return 0;
}

bool historyWindowShown(qint64 pid)
{
    for (const auto &[window, frame] : desktop::shownWindowsOf(pid))
        if (frame.size() == QSize(1280, 800))
            return true;
    return false;
}

} // namespace

// Copies made while Quillbox starts (from the moment it says it captures, while
// its history window is made and shown) are each stored, in the order made.
class TestLaunchCopiesDesktop : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // A history to read and list while the copies come.
        QDir().mkpath(QFileInfo(storeFile()).path());
        addClips("older clip ", 5000, QDateTime::currentDateTime().addDays(-10));
    }

    void copiesMadeAsCaptureStartsAreStoredInOrder_data()
    {
        QTest::addColumn<bool>("onboarded");
        // The history window opens by itself; the welcome window opens instead.
        QTest::newRow("history window") << true;
        QTest::newRow("welcome window") << false;
    }
    void copiesMadeAsCaptureStartsAreStoredInOrder()
    {
        QFETCH(bool, onboarded);
        UserDefaults::standard().set(QStringLiteral("hasCompletedOnboarding"), onboarded);
        UserDefaults::standard().sync();
        const int before = storedCopies().size();
        Quillbox app;
        QVERIFY2(app.waitForLine(kCaptureStarted, 1, desktop::kLaunchMs), qPrintable(app.lines().join(u'\n')));
        // The first copy the moment capture starts, the next ones each while
        // the launch goes on, until the one before is stored or has been on
        // the clipboard for a while.
        QStringList copied;
        for (int i = 1; i <= kCopies; ++i) {
            const QString text = kCopied + QStringLiteral("%1 %2").arg(onboarded ? "onboarded" : "new").arg(i);
            QVERIFY(desktop::xclipSet(text.toUtf8()));
            copied.append(text);
            QElapsedTimer onClipboard;
            onClipboard.start();
            while (storedCopies().size() - before < copied.size() && onClipboard.elapsed() < kCopyGapMs)
                QTest::qWait(10);
        }
        QVERIFY2(desktop::waitUntil([&] { return storedCopies().mid(before) == copied; }, 30000),
                 qPrintable(storedCopies().mid(before).join(u", ") + u'\n' + app.lines().join(u'\n')));
        int code = 0;
        QVERIFY(app.terminate(&code));
        QCOMPARE(code, 0);
    }

    // A session bus that takes the program's connection and does not answer
    // (as while a desktop session is still starting) holds capture back no
    // more than one that answers: capture starts while the program still
    // waits for the bus, and a copy made then is stored.
    void captureStartsWhileTheSessionBusDoesNotAnswer()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("bus")));
        const int bus = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        QVERIFY(bus >= 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        QVERIFY(size_t(path.size()) < sizeof(address.sun_path));
        std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
        // Connections wait in the queue, never accepted, never answered.
        QVERIFY(::bind(bus, reinterpret_cast<const sockaddr *>(&address), sizeof(address)) == 0);
        QVERIFY(::listen(bus, 16) == 0);

        UserDefaults::standard().set(QStringLiteral("hasCompletedOnboarding"), true);
        UserDefaults::standard().sync();
        const int before = storedCopies().size();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=") + QFile::decodeName(path));
        Quillbox app(environment);
        QVERIFY2(app.waitForLine(kCaptureStarted, 1, desktop::kLaunchMs), qPrintable(app.lines().join(u'\n')));

        // The program's connection (if it got to make it yet) still waits
        // for the bus's answer: it was not given up on before capture started.
        const int connection = ::accept4(bus, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        QVERIFY2(connection >= 0 || errno == EAGAIN || errno == EWOULDBLOCK, std::strerror(errno));
        bool givenUp = false;
        if (connection >= 0) {
            char bytes[512];
            ssize_t got = 0;
            while ((got = ::read(connection, bytes, sizeof(bytes))) > 0) {
            }
            givenUp = got == 0;
            ::close(connection);
        }
        // The bus goes: the program goes on without it.
        ::close(bus);
        QVERIFY2(!givenUp, "capture started only once the program had given up waiting for the session bus");

        const QString text = kCopied + QStringLiteral("while the session bus does not answer");
        QVERIFY(desktop::xclipSet(text.toUtf8()));
        QVERIFY2(desktop::waitUntil([&] { return storedCopies().mid(before) == QStringList{text}; }, 30000),
                 qPrintable(storedCopies().mid(before).join(u", ") + u'\n' + app.lines().join(u'\n')));
        int code = 0;
        QVERIFY(app.terminate(&code));
        QCOMPARE(code, 0);
    }

    // A long history older than the retention is deleted while the program
    // runs: a copy made once capture has started is stored, and the old clips
    // are all deleted. (Which of the two ends first depends on the machine's
    // speed, so no order is asserted.)
    void aCopyIsStoredWhileOldClipsAreDeleted()
    {
        constexpr int kOld = 60000;
        addClips("long gone ", kOld, QDateTime::currentDateTime().addDays(-400));
        const auto oldClips = [] {
            try {
                SQLite::Database db(storeFile().toStdString(), SQLite::OPEN_READONLY, kStoreBusyMs);
                return db.execAndGet("SELECT COUNT(*) FROM ZCLIPBOARDITEM WHERE preview LIKE 'long gone %'").getInt();
            } catch (const SQLite::Exception &) {
                return -1;
            }
        };
        QCOMPARE(oldClips(), kOld);
        UserDefaults::standard().set(QStringLiteral("hasCompletedOnboarding"), true);
        UserDefaults::standard().remove(QStringLiteral("retentionDays"));  // a month
        UserDefaults::standard().sync();
        const int before = storedCopies().size();

        Quillbox app;
        QVERIFY2(app.waitForLine(kCaptureStarted, 1, desktop::kLaunchMs), qPrintable(app.lines().join(u'\n')));
        const QString text = kCopied + QStringLiteral("while old clips go");
        QVERIFY(desktop::xclipSet(text.toUtf8()));
        QVERIFY2(desktop::waitUntil([&] { return storedCopies().size() > before; }, 30000),
                 qPrintable(app.lines().join(u'\n')));
        QCOMPARE(storedCopies().mid(before), QStringList{text});
        const QString deleted = QStringLiteral("Deleted %1 items older than 30 days").arg(kOld);
        QVERIFY2(app.waitForLine(deleted, 1, 120000), qPrintable(app.lines().join(u'\n')));
        QCOMPARE(oldClips(), 0);
        int code = 0;
        QVERIFY(app.terminate(&code));
        QCOMPARE(code, 0);
    }

    // A long history older than the retention is deleted while the user goes
    // on: each copy made meanwhile is stored at once, in order, and the
    // history window opens by the hotkey and closes by Escape each time. For
    // the first copies another program reads the store (the deletion then
    // waits for it rather than let the write-ahead log grow), for the next
    // ones the deletion runs; a quit cuts it short and leaves a sound store,
    // and the next launch deletes the rest.
    void copiesAndKeysAreAnsweredWhileALongHistoryIsDeleted()
    {
        // Deleting them adds many times the log's limit to the log.
        constexpr int kOld = 20000;
        constexpr int kPadding = 2000;
        constexpr int kCopiesWhileRead = 4;
        constexpr int kCopiesMade = 8;
        const QByteArray prefix = "old history ";
        addClips(prefix, kOld, QDateTime::currentDateTime().addDays(-400), kPadding);
        const auto oldClips = [&] {
            SQLite::Database db(storeFile().toStdString(), SQLite::OPEN_READONLY, kStoreBusyMs);
            SQLite::Statement count(db, "SELECT COUNT(*) FROM ZCLIPBOARDITEM WHERE preview LIKE ?");
            count.bind(1, QString::fromLatin1(prefix + '%').toStdString());
            return count.executeStep() ? count.getColumn(0).getInt() : -1;
        };
        const auto integrity = [] {
            SQLite::Database db(storeFile().toStdString(), SQLite::OPEN_READONLY, kStoreBusyMs);
            return QString::fromStdString(db.execAndGet("PRAGMA integrity_check").getString());
        };
        QCOMPARE(oldClips(), kOld);
        UserDefaults::standard().set(QStringLiteral("hasCompletedOnboarding"), true);
        UserDefaults::standard().remove(QStringLiteral("retentionDays"));  // a month
        UserDefaults::standard().sync();
        const int before = storedCopies().size();
        const QString log = storeFile() + QStringLiteral("-wal");
        qint64 largestLog = 0;
        const auto deleting = [](Quillbox &app) { return app.countStartingWith(QStringLiteral("Deleted ")) == 0; };

        // Another program reads the store from before the launch on.
        auto reader =
            std::make_unique<SQLite::Database>(storeFile().toStdString(), SQLite::OPEN_READONLY, kStoreBusyMs);
        reader->exec("BEGIN");
        QCOMPARE(reader->execAndGet("SELECT COUNT(*) FROM ZCLIPBOARDITEM WHERE preview LIKE 'old history %'").getInt(),
                 kOld);

        Quillbox app;
        QVERIFY2(app.waitForLine(kCaptureStarted, 1, desktop::kLaunchMs), qPrintable(app.lines().join(u'\n')));
        QStringList copied;
        for (int i = 1; i <= kCopiesMade; ++i) {
            // Then the reader is done.
            if (i == kCopiesWhileRead + 1)
                reader.reset();
            const QString text = kCopied + QStringLiteral("while a long history goes %1").arg(i);
            QVERIFY(desktop::xclipSet(text.toUtf8()));
            copied.append(text);
            QVERIFY2(desktop::waitUntil([&] {
                         largestLog = std::max(largestLog, fileSize(log));
                         return storedCopies().mid(before) == copied;
                     }),
                     qPrintable(storedCopies().mid(before).join(u", ") + u'\n' + app.lines().join(u'\n')));
            // The deletion still runs (it waits for the reader): the copy
            // was not held up until its end.
            if (reader)
                QVERIFY2(deleting(app),
                         qPrintable(QStringLiteral("copy %1 was stored once the old clips were deleted\n").arg(i)
                                    + app.lines().join(u'\n')));
            // The window the launch shows by itself, then the hotkey's.
            if (i > 1) {
                QVERIFY2(app.waitForLine(kReady), qPrintable(app.lines().join(u'\n')));
                QCOMPARE(desktop::xdotool({"key", "ctrl+alt+space"}).exitCode, 0);
            }
            QVERIFY2(desktop::waitUntil([&] { return focusedHistoryWindow(app.pid()) != 0; },
                                        i == 1 ? desktop::kLaunchMs : desktop::kWaitMs),
                     qPrintable(QStringLiteral("copy %1: the hotkey showed no history window\n").arg(i)
                                + app.lines().join(u'\n')));
            QCOMPARE(desktop::xdotool({"key", "Escape"}).exitCode, 0);
            QVERIFY2(desktop::waitUntil([&] { return !historyWindowShown(app.pid()); }),
                     qPrintable(QStringLiteral("copy %1: Escape left the history window\n").arg(i)
                                + app.lines().join(u'\n')));
            largestLog = std::max(largestLog, fileSize(log));
        }

        // A quit while the deletion runs (on a fast machine it may be over):
        // it ends, telling how many went.
        const bool stillDeleting = deleting(app);
        int code = 0;
        QVERIFY(app.terminate(&code));
        QCOMPARE(code, 0);
        QVERIFY2(largestLog < (64 << 20), qPrintable(QStringLiteral("the log grew to %1 bytes").arg(largestLog)));
        QCOMPARE(integrity(), QStringLiteral("ok"));
        const int left = oldClips();
        if (stillDeleting)
            QVERIFY2(left > 0, "the quit waited for every old clip to be deleted");
        QCOMPARE(storedCopies().mid(before), copied);

        // The next launch deletes the rest, and keeps the copies.
        if (left > 0) {
            Quillbox next;
            QVERIFY2(next.waitForLine(QStringLiteral("Deleted %1 items older than 30 days").arg(left), 1,
                                      desktop::kLaunchMs),
                     qPrintable(next.lines().join(u'\n')));
            QVERIFY(next.terminate(&code));
            QCOMPARE(code, 0);
        }
        QCOMPARE(oldClips(), 0);
        QCOMPARE(storedCopies().mid(before), copied);
        QCOMPARE(integrity(), QStringLiteral("ok"));
    }
};

QB_DESKTOP_TEST(TestLaunchCopiesDesktop)
#include "tst_launch_copies_desktop.moc"
