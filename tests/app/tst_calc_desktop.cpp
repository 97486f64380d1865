#include "Desktop.h"
#include "NewestClip.h"
#include "QuillboxProcess.h"
#include "TestSupport.h"

#include "ModelContainerProvider.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include <SQLiteCpp/SQLiteCpp.h>

#include <csignal>

namespace {

// A1:C3 as Calc writes the cells as text.
const QByteArray kCells = "Name\tQty\tPrice\nBolt\t4\t0.25\nNut\t10\t0.1\n";

// The sheet, as a flat OpenDocument file (Calc opens it without asking how).
QByteArray sheet()
{
    QByteArray rows;
    for (const QByteArray &line : kCells.trimmed().split('\n')) {
        rows += "<table:table-row>";
        for (const QByteArray &cell : line.split('\t')) {
            bool number = false;
            cell.toDouble(&number);
            rows += number ? "<table:table-cell office:value-type=\"float\" office:value=\"" + cell + "\">"
                           : QByteArray("<table:table-cell office:value-type=\"string\">");
            rows += "<text:p>" + cell + "</text:p></table:table-cell>";
        }
        rows += "</table:table-row>";
    }
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
           "<office:document xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\""
           " xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\""
           " xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" office:version=\"1.3\""
           " office:mimetype=\"application/vnd.oasis.opendocument.spreadsheet\">"
           "<office:body><office:spreadsheet><table:table table:name=\"Sheet1\">"
           + rows + "</table:table></office:spreadsheet></office:body></office:document>";
}

QByteArray clipboard(const QString &target, const QString &selection = QStringLiteral("clipboard"))
{
    return desktop::run(QStringLiteral("xclip"), {"-o", "-selection", selection, "-t", target}).out;
}

// Calc in a profile of its own; the launcher starts Calc as a child, and both
// are ended with this object.
class Calc
{
public:
    Calc(const QString &soffice, const QString &dir, const QString &look, const QStringList &what)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("SAL_USE_VCLPLUGIN"), look);
        m_process.setProcessEnvironment(environment);
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.start(soffice, QStringList{QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(dir).toString(),
                                             QStringLiteral("--norestore"), QStringLiteral("--nologo"),
                                             QStringLiteral("--nolockcheck")}
                                     + what);
    }
    ~Calc() { end(); }

    // The window whose name matches, once it shows; empty when Calc ended first.
    QString window(const QString &name)
    {
        QString found;
        desktop::waitUntil([&] {
            found = QString::fromUtf8(desktop::xdotool({"search", "--onlyvisible", "--name", name}).out)
                        .split(u'\n', Qt::SkipEmptyParts)
                        .value(0);
            return !found.isEmpty() || m_process.state() != QProcess::Running;
        }, 400000);
        return found;
    }
    bool running() const { return m_process.state() == QProcess::Running; }
    QByteArray said() { return m_output += m_process.readAll(); }

    // Calc and the launcher, by their process ids.
    void end()
    {
        const qint64 launcher = m_process.processId();
        if (launcher <= 0)
            return;
        for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
            QFile stat(QStringLiteral("/proc/") + entry + QStringLiteral("/stat"));
            if (!stat.open(QIODevice::ReadOnly))
                continue;
            const QByteArray line = stat.readAll();
            const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
            if (fields.value(1).toLongLong() == launcher)
                ::kill(pid_t(entry.toLongLong()), SIGKILL);
        }
        m_process.kill();
        m_process.waitForFinished(10000);
    }

private:
    QProcess m_process;
    QByteArray m_output;
};

bool keys(const QString &window, const QStringList &keys)
{
    if (desktop::xdotool({"windowactivate", "--sync", window}).exitCode != 0)
        return false;
    for (const QString &key : keys)
        if (desktop::xdotool({"key", "--clearmodifiers", key}).exitCode != 0)
            return false;
    return true;
}

// Waits until the Calc of `window` takes keys (it drops those that come
// while it is still starting): cells selected with the keys become the
// PRIMARY selection, which Calc then owns.
bool takesKeys(const QString &window)
{
    return desktop::waitUntil([&] {
        return keys(window, {"ctrl+Home", "shift+Right"})
               && clipboard(QStringLiteral("TARGETS"), QStringLiteral("primary")).contains("libreoffice");
    }, 120000);
}

} // namespace

// LibreOffice Calc, where the machine has it, beside Quillbox as the user
// runs it. Calc offers copied cells as a picture first, then as its HTML
// table, RTF and tab-separated text: the cells are kept, not the picture of
// them, and go back as cells into Calc, as a table to a browser and as text
// to a terminal, also once Calc has quit. Calc takes a minute to start on a
// busy machine: the test has the label realapps.
class TestCalcDesktop : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void copiedCellsAreKeptAsCellsAndPastedBack_data()
    {
        QTest::addColumn<QString>("look");  // LibreOffice's toolkit
        QTest::newRow("gen") << "gen";
        QTest::newRow("gtk3") << "gtk3";
    }
    void copiedCellsAreKeptAsCellsAndPastedBack()
    {
        QFETCH(QString, look);
        const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
        if (soffice.isEmpty() || !QFileInfo::exists(QStringLiteral("/usr/lib/libreoffice/program/scalc")))
            QSKIP("LibreOffice Calc is not installed");
        if (look == u"gtk3" && !QFileInfo::exists(QStringLiteral("/usr/lib/libreoffice/program/libvclplug_gtk3lo.so")))
            QSKIP("LibreOffice's GTK 3 toolkit is not installed");
        const QString dir = qbtest::testHome() + QStringLiteral("/calc-") + look;
        QVERIFY(QDir().mkpath(dir + QStringLiteral("/profile")));
        const QString file = dir + QStringLiteral("/cells.fods");
        {
            QFile out(file);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(sheet());
        }

        // An empty history: the other look's copy of the same cells would be counted up.
        for (const QString &suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
            QFile::remove(ModelContainerProvider::storeURL() + suffix);
        Quillbox app;
        QVERIFY2(app.waitForLine(kReady, 1, 120000), qPrintable((app.lines() + app.errorLines()).join(u'\n')));

        QString window;
        {
            Calc calc(soffice, dir + QStringLiteral("/profile"), look, {file});
            window = calc.window(QStringLiteral("cells.fods - LibreOffice Calc"));
            if (window.isEmpty())
                QSKIP(qPrintable(QStringLiteral("Calc did not show the sheet (it does not start here): ")
                                 + QString::fromUtf8(calc.said().right(2000))));

            // A1:C3, copied with Ctrl+C: stored as the cells' text, with Calc's table.
            QVERIFY2(takesKeys(window), calc.said().constData());
            QVERIFY(keys(window, {"ctrl+Home", "shift+Right", "shift+Right", "shift+Down", "shift+Down", "ctrl+c"}));
            QVERIFY2(desktop::waitUntil([&] { return newestClip().count > 0; }, 120000),
                     qPrintable((app.lines() + app.errorLines()).join(u'\n')));
            const StoredClip stored = newestClip();
            QCOMPARE(stored.count, 1);
            QCOMPARE(stored.type, QStringLiteral("richText"));
            QCOMPARE(stored.preview, QString::fromUtf8(kCells.trimmed()));

            // Calc quits; the clipboard is Quillbox's now.
            QVERIFY(keys(window, {"ctrl+q"}));
            QVERIFY2(desktop::waitUntil([&] { return !calc.running(); }, 120000), calc.said().constData());
        }
        QVERIFY2(desktop::waitUntil([&] { return clipboard(QStringLiteral("TARGETS")).contains("text/html"); }, 60000),
                 qPrintable(app.lines().join(u'\n')));
        const QByteArray targets = clipboard(QStringLiteral("TARGETS"));
        QVERIFY2(!targets.contains("image/"), targets.constData());
        // What a terminal or an editor pastes, and what a browser pastes.
        QCOMPARE(clipboard(QStringLiteral("UTF8_STRING")), kCells);
        const QByteArray html = clipboard(QStringLiteral("text/html"));
        QVERIFY2(html.contains("<table") && html.contains(">Price</td>") && html.contains(">0.25</td>"), html.constData());

        // Pasted into a new sheet with Ctrl+V: cells, which Calc copies as text again.
        {
            Calc calc(soffice, dir + QStringLiteral("/profile"), look, {QStringLiteral("--calc")});
            window = calc.window(QStringLiteral("Untitled 1 - LibreOffice Calc"));
            QVERIFY2(!window.isEmpty(), calc.said().constData());
            QVERIFY2(takesKeys(window), calc.said().constData());
            QVERIFY(keys(window, {"ctrl+Home", "ctrl+v"}));
            QVERIFY(keys(window, {"ctrl+Home", "shift+Right", "shift+Right", "shift+Down", "shift+Down", "ctrl+c"}));
            QVERIFY2(desktop::waitUntil([&] { return clipboard(QStringLiteral("UTF8_STRING")) == kCells
                                                     && clipboard(QStringLiteral("TARGETS")).contains("libreoffice"); },
                                        60000),
                     clipboard(QStringLiteral("UTF8_STRING")).constData());
        }
        int exitCode = -1;
        QVERIFY(app.terminate(&exitCode));
        QCOMPARE(exitCode, 0);
    }
};

QB_DESKTOP_TEST(TestCalcDesktop)
#include "tst_calc_desktop.moc"
