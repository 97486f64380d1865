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

#include <SQLiteCpp/SQLiteCpp.h>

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

// Stores `count` text clips named `prefix` and their number, a second apart
// from `start` on.
void addClips(const QByteArray &prefix, int count, const QDateTime &start)
{
    auto container = ModelContainer::open(storeFile(), ModelContainer::quillboxSchema());
    ModelContext context(*container);
    for (int i = 0; i < count; ++i) {
        ClipboardItem::Values v;
        v.content = prefix + QByteArray::number(i);
        v.preview = QString::fromUtf8(v.content);
        v.size = v.content.size();
        v.timestamp = start.addSecs(i);
        context.insert(std::make_shared<ClipboardItem>(v));
    }
    context.save();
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
};

QB_DESKTOP_TEST(TestLaunchCopiesDesktop)
#include "tst_launch_copies_desktop.moc"
