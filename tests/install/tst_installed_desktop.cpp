#include "BusService.h"
#include "Desktop.h"
#include "FakeNotificationServer.h"
#include "TestSupport.h"

#include "UserDefaults.h"
#include "linux/DesktopEntries.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryFile>

namespace {

const QString kPrefix = QStringLiteral(QB_INSTALL_PREFIX);
const QString kProgram = kPrefix + QStringLiteral("/bin/quillbox");

// The environment of a desktop session that has Quillbox installed in the prefix.
QProcessEnvironment session()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_DATA_DIRS"), kPrefix + QStringLiteral("/share:/usr/local/share:/usr/share"));
    env.insert(QStringLiteral("PATH"), kPrefix + QStringLiteral("/bin:") + env.value(QStringLiteral("PATH")));
    return env;
}

struct Installed {
    QProcess process;
    QByteArray out;
    explicit Installed(const QProcessEnvironment &env = session())
    {
        process.setProcessEnvironment(env);
        process.start(kProgram, {});
    }
    ~Installed()
    {
        if (process.state() != QProcess::NotRunning) {
            process.terminate();
            if (!process.waitForFinished(10000))
                process.kill();
        }
    }
    bool waitForLine(const QString &line)
    {
        return desktop::waitUntil([&] {
            out += process.readAllStandardOutput();
            return QString::fromUtf8(out).split(u'\n').contains(line) || process.state() == QProcess::NotRunning;
        }) && QString::fromUtf8(out).split(u'\n').contains(line);
    }
};

// The WM_CLASS (instance and class) of a window, as xprop reads it.
QStringList windowClass(const QString &window)
{
    const desktop::Result r = desktop::run(QStringLiteral("xprop"), {"-id", window, "WM_CLASS"});
    QStringList parts;
    for (const QString &quoted : QString::fromUtf8(r.out).section(u'=', 1).split(u',', Qt::SkipEmptyParts))
        parts.append(quoted.trimmed().remove(u'"'));
    return parts;
}

} // namespace

// The program as installed (by `cmake --install`, into a prefix of the
// test's own) runs as the desktop runs it: the desktop finds its entry and
// icon by its window, it loads its modules from where they were installed,
// and its notifications name the installed entry.
class TestInstalledProgram : public QObject
{
    Q_OBJECT
    FakeNotificationServer m_server;
    std::unique_ptr<BusService> m_served;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(QFile::exists(kProgram), "install.prefix installs the program first");
        // This process looks up entries and icons as the session does.
        qputenv("XDG_DATA_DIRS", session().value(QStringLiteral("XDG_DATA_DIRS")).toLocal8Bit());
        UserDefaults::standard().set(QStringLiteral("hasCompletedOnboarding"), true);
        UserDefaults::standard().sync();
        m_served = std::make_unique<BusService>(&m_server, QStringLiteral("org.freedesktop.Notifications"),
                                                QStringLiteral("/org/freedesktop/Notifications"));
        QVERIFY(m_served->ok);
    }

    void theDesktopKnowsTheRunningProgram()
    {
        Installed app;
        QVERIFY2(app.waitForLine(QStringLiteral("✅ Global hotkey registered successfully")), app.out.constData());
        // Its window (the one that has a class: Qt's helper windows have none).
        QStringList wmClass;
        QVERIFY(desktop::waitUntil([&] {
            const QByteArray found = desktop::xdotool({"search", "--all", "--onlyvisible", "--pid",
                                                       QString::number(app.process.processId()), "--name", ".*"})
                                         .out;
            for (const QByteArray &window : found.split('\n'))
                if (!window.trimmed().isEmpty() && (wmClass = windowClass(QString::fromLatin1(window.trimmed()))).size() == 2)
                    return true;
            return false;
        }));

        // Its window is the installed entry's, whose icon the theme has.
        const std::optional<DesktopEntry> entry = DesktopEntryIndex::shared().forWindowClass(wmClass[0], wmClass[1]);
        QVERIFY2(entry, qPrintable(wmClass.join(u',')));
        QCOMPARE(entry->id, QStringLiteral(QB_APP_ID));
        QCOMPARE(entry->name, QStringLiteral("Quillbox"));
        QVERIFY(!DesktopEntryIndex::iconImage(entry->icon, 48).isNull());

        // The code highlighter's module, loaded at launch, is the installed one.
        const QString maps = QStringLiteral("/proc/%1/maps").arg(app.process.processId());
        QVERIFY(desktop::waitUntil([&] {
            QFile file(maps);
            const QByteArray installedModule = QByteArray((kPrefix + QStringLiteral("/lib")).toUtf8());
            return file.open(QIODevice::ReadOnly) && file.readAll().contains(installedModule);
        }));
    }

    // A notification names the installed entry: a history that cannot be
    // opened (its folder's parent is a file) is told of.
    void notificationsNameTheInstalledEntry()
    {
        QTemporaryFile file;
        QVERIFY(file.open());
        QProcessEnvironment env = session();
        env.insert(QStringLiteral("XDG_DATA_HOME"), file.fileName() + QStringLiteral("/share"));
        Installed app(env);
        // Answering the program's calls meanwhile.
        QVERIFY(desktop::waitUntil([&] { return app.process.state() == QProcess::NotRunning; }, 30000));
        QCOMPARE(app.process.exitCode(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(m_server.received.size(), 1, desktop::kWaitMs);
        QCOMPARE(m_server.received.first().summary, QStringLiteral("Quillbox can’t open its history"));
        QCOMPARE(m_server.received.first().hints.value(QStringLiteral("desktop-entry")).toString(),
                 QStringLiteral(QB_APP_ID));
    }
};

QB_DESKTOP_TEST(TestInstalledProgram)
#include "tst_installed_desktop.moc"
