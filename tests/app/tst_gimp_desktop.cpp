#include "Desktop.h"
#include "QuillboxProcess.h"
#include "TestSupport.h"

#include "ModelContainerProvider.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>

#include <SQLiteCpp/SQLiteCpp.h>

namespace {

// A photo-like picture: smooth colours with grain (some 23 MB as PNG).
QImage photo(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    QRandomGenerator grain(7);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<quint32 *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int g = int(grain.bounded(24));
            line[x] = qRgb((x / 11 + g) & 0xff, (y / 10 + g) & 0xff, ((x + y) / 21 + g) & 0xff);
        }
    }
    return image;
}

struct StoredImage {
    QString preview;
    QString sourceAppName;
    int count = 0;
};

// The image clips in the store, read as another program would while
// Quillbox runs.
StoredImage storedImages()
{
    StoredImage out;
    const QString file = ModelContainerProvider::storeURL();
    if (!QFile::exists(file))
        return out;
    try {
        SQLite::Database db(file.toStdString(), SQLite::OPEN_READONLY, kStoreBusyMs);
        SQLite::Statement query(db, "SELECT preview, coalesce(sourceAppName, '') FROM ZCLIPBOARDITEM"
                                    " WHERE type = 'image' ORDER BY timestamp DESC");
        while (query.executeStep()) {
            if (out.count++ == 0) {
                out.preview = QString::fromStdString(query.getColumn(0).getString());
                out.sourceAppName = QString::fromStdString(query.getColumn(1).getString());
            }
        }
    } catch (const std::exception &) {
        return {};  // not made yet, or being written
    }
    return out;
}

// Asks the clipboard's owner for its targets, as a program pasting does:
// true once it answered.
bool ownerAnswers()
{
    return desktop::run(QStringLiteral("xclip"), {"-o", "-selection", "clipboard", "-t", "TARGETS"}, 120000).exitCode
           == 0;
}

} // namespace

// GIMP, where the machine has it, beside Quillbox as the user runs it: a
// large photo copied with Ctrl+C is stored, and GIMP lives on; Quillbox quit
// while GIMP is still busy answering for the next copy harms GIMP neither.
// GIMP takes a minute to start on a busy machine: the test has the label
// realapps, so that it can be picked out or left out.
class TestGimpDesktop : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void aLargePhotoCopiedInGimpIsStoredAndGimpLivesOn()
    {
        const QString gimp = QStandardPaths::findExecutable(QStringLiteral("gimp"));
        if (gimp.isEmpty())
            QSKIP("GIMP is not installed");
        const QString dir = qbtest::testHome() + QStringLiteral("/gimp");
        const QString file = dir + QStringLiteral("/photo.png");
        QVERIFY(QDir().mkpath(dir + QStringLiteral("/profile")) && QDir().mkpath(dir + QStringLiteral("/plug-ins")));
        QVERIFY(photo(2700, 2500).save(file));
        // A profile of its own that loads only the PNG plug-in (the others
        // take GIMP half a minute to start on a busy machine, and copying
        // needs none).
        const QString plugins = QStringLiteral("/usr/lib/gimp/2.0/plug-ins/file-png");
        if (QFileInfo::exists(plugins)) {
            QVERIFY(QFile::link(plugins, dir + QStringLiteral("/plug-ins/file-png")));
            QFile rc(dir + QStringLiteral("/profile/gimprc"));
            QVERIFY(rc.open(QIODevice::WriteOnly));
            rc.write("(plug-in-path \"" + dir.toUtf8() + "/plug-ins\")\n");
        }

        Quillbox app;
        QVERIFY2(app.waitForLine(kReady, 1, 120000), qPrintable((app.lines() + app.errorLines()).join(u'\n')));

        QProcess process;
        process.setProcessChannelMode(QProcess::MergedChannels);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("GIMP2_DIRECTORY"), dir + QStringLiteral("/profile"));
        process.setProcessEnvironment(environment);
        process.start(gimp, {QStringLiteral("--new-instance"), QStringLiteral("--no-splash"),
                             QStringLiteral("--no-data"), QStringLiteral("--no-fonts"), file});
        QVERIFY(process.waitForStarted());
        auto said = [&, all = QByteArray()]() mutable { return all += process.readAll(); };
        auto harmed = [&] {
            const QByteArray out = said();
            return out.contains("BadWindow") || out.contains("X Window System error");
        };
        QString window;
        desktop::waitUntil([&] {
            window = QString::fromUtf8(desktop::xdotool({"search", "--onlyvisible", "--name", "photo.*GIMP"}).out)
                         .split(u'\n', Qt::SkipEmptyParts)
                         .value(0);
            return !window.isEmpty() || process.state() != QProcess::Running;
        }, 400000);
        if (window.isEmpty()) {
            process.kill();
            process.waitForFinished();
            QSKIP(qPrintable(QStringLiteral("GIMP did not show the photo (it does not start here): ")
                             + QString::fromUtf8(said().right(2000))));
        }

        // Ctrl+C in GIMP's window: the photo is stored as GIMP's image.
        QCOMPARE(desktop::xdotool({"windowactivate", "--sync", window}).exitCode, 0);
        QCOMPARE(desktop::xdotool({"key", "--clearmodifiers", "ctrl+c"}).exitCode, 0);
        QVERIFY2(desktop::waitUntil([&] { return storedImages().count == 1 || process.state() != QProcess::Running; },
                                    300000),
                 qPrintable((app.lines() + app.errorLines()).join(u'\n')));
        QCOMPARE(process.state(), QProcess::Running);
        const StoredImage stored = storedImages();
        QCOMPARE(stored.preview, QStringLiteral("Image (2700×2500)"));
        QCOMPARE(stored.sourceAppName, QStringLiteral("GNU Image Manipulation Program"));
        QVERIFY2(!harmed(), said().constData());

        // Copied again, and Quillbox quits while GIMP is still making the PNG
        // it asked for (seconds for this photo): Quillbox ends, and GIMP's
        // late answer lands on a window that is still there.
        QCOMPARE(desktop::xdotool({"windowactivate", "--sync", window}).exitCode, 0);
        QCOMPARE(desktop::xdotool({"key", "--clearmodifiers", "ctrl+c"}).exitCode, 0);
        desktop::waitUntil([] { return false; }, 1500);  // Quillbox has asked; GIMP is busy
        int exitCode = -1;
        QVERIFY(app.terminate(&exitCode));
        QCOMPARE(exitCode, 0);
        // GIMP answers requests made after its answer to Quillbox (twice: an
        // X error on that answer reaches it after the first), and lives on.
        QVERIFY(ownerAnswers());
        QVERIFY(ownerAnswers());
        QCOMPARE(process.state(), QProcess::Running);
        QVERIFY2(!harmed(), said().constData());
        process.kill();
        process.waitForFinished();
    }
};

QB_DESKTOP_TEST(TestGimpDesktop)
#include "tst_gimp_desktop.moc"
