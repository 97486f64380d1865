#include "Desktop.h"
#include "NewestClip.h"
#include "QuillboxProcess.h"
#include "TestSupport.h"

#include "ModelContainerProvider.h"
#include "UserDefaults.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>

#include <SQLiteCpp/SQLiteCpp.h>

#include <csignal>
#include <unistd.h>

namespace {

const QByteArray kTablePage = "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Parts</title></head><body>"
                         "<table border=\"1\"><tr><th>Name</th><th>Qty</th><th>Price</th></tr>"
                         "<tr><td>Bolt</td><td>4</td><td>0.25</td></tr><tr><td>Nut</td><td>10</td><td>0.1</td></tr>"
                         "</table></body></html>";
// The table's rows as the browsers write them as text.
const QString kTableRows = QStringLiteral("Name\tQty\tPrice\nBolt\t4\t0.25\nNut\t10\t0.1");

// The page on 127.0.0.1, answered from this process's event loop.
class TablePageServer
{
public:
    TablePageServer()
    {
        m_server.listen(QHostAddress::LocalHost);
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket] {
                    if (!socket->readAll().contains("\r\n\r\n"))
                        return;
                    socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: "
                                  + QByteArray::number(kTablePage.size()) + "\r\nConnection: close\r\n\r\n" + kTablePage);
                    socket->disconnectFromHost();
                });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }
    QString url() const { return QStringLiteral("http://127.0.0.1:%1/parts.html").arg(m_server.serverPort()); }

private:
    QTcpServer m_server;
};


QByteArray browserClipboard(const QString &target)
{
    return desktop::run(QStringLiteral("xclip"), {"-o", "-selection", "clipboard", "-t", target}).out;
}

// The browser in a profile of its own that reaches nothing past loopback
// (every other address goes to a proxy that is not there).
class BrowserProcess
{
public:
    BrowserProcess(const QString &name, const QString &program, const QString &profile, const QString &url)
    {
        QStringList arguments;
        if (name == u"chromium") {
            arguments = {QStringLiteral("--user-data-dir=") + profile, QStringLiteral("--no-first-run"),
                         QStringLiteral("--no-default-browser-check"), QStringLiteral("--disable-gpu"),
                         QStringLiteral("--disable-background-networking"), QStringLiteral("--password-store=basic"),
                         QStringLiteral("--proxy-server=127.0.0.1:9"), url};
            if (::geteuid() == 0)
                arguments.prepend(QStringLiteral("--no-sandbox"));  // it refuses to run as root with one
        } else {
            QFile prefs(profile + QStringLiteral("/user.js"));
            if (prefs.open(QIODevice::WriteOnly))
                prefs.write("user_pref(\"network.proxy.type\", 1);\n"
                            "user_pref(\"network.proxy.http\", \"127.0.0.1\");\n"
                            "user_pref(\"network.proxy.http_port\", 9);\n"
                            "user_pref(\"network.proxy.ssl\", \"127.0.0.1\");\n"
                            "user_pref(\"network.proxy.ssl_port\", 9);\n"
                            "user_pref(\"browser.shell.checkDefaultBrowser\", false);\n"
                            "user_pref(\"app.update.enabled\", false);\n"
                            "user_pref(\"datareporting.policy.dataSubmissionEnabled\", false);\n"
                            "user_pref(\"toolkit.telemetry.enabled\", false);\n"
                            "user_pref(\"browser.startup.homepage_override.mstone\", \"ignore\");\n"
                            "user_pref(\"datareporting.policy.firstRunURL\", \"\");\n");
            arguments = {QStringLiteral("--no-remote"), QStringLiteral("--profile"), profile, url};
        }
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.start(program, arguments);
    }
    ~BrowserProcess() { end(); }

    // Its window once the page is shown; empty when it ended first.
    QString window()
    {
        QString found;
        desktop::waitUntil([&] {
            found = QString::fromUtf8(desktop::searchWindows({"--onlyvisible", "--name", "^Parts"}).out)
                        .split(u'\n', Qt::SkipEmptyParts)
                        .value(0);
            return !found.isEmpty() || m_process.state() != QProcess::Running;
        }, 300000);
        return found;
    }
    bool running() const { return m_process.state() == QProcess::Running; }
    QByteArray said() { return m_output += m_process.readAll(); }
    // Quits as at the end of a session (SIGTERM); the browser's own helper
    // processes end with it.
    void end()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        ::kill(pid_t(m_process.processId()), SIGTERM);
        if (!m_process.waitForFinished(60000)) {
            m_process.kill();
            m_process.waitForFinished(10000);
        }
    }

private:
    QProcess m_process;
    QByteArray m_output;
};

bool browserKeys(const QString &window, const QStringList &keys)
{
    if (desktop::xdotool({"windowactivate", "--sync", window}).exitCode != 0)
        return false;
    for (const QString &key : keys)
        if (desktop::xdotool({"key", "--clearmodifiers", key}).exitCode != 0)
            return false;
    return true;
}

} // namespace

// Chromium and Firefox, where the machine has them, beside Quillbox: a table
// selected in a page and copied is kept as rich text whose text has the
// table's rows, a tab between cells, as the browser offered it; once the
// browser has quit, an editor or a terminal pastes those rows. Browsers take
// long to start on a busy machine: the test has the label realapps.
class TestBrowserTableDesktop : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        UserDefaults::standard().set(QStringLiteral("hasCompletedOnboarding"), true);
        UserDefaults::standard().sync();
    }

    void aCopiedTableKeepsItsRowsAfterTheBrowserQuits_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("programs");
        QTest::newRow("chromium") << "chromium" << QStringList{"chromium", "chromium-browser"};
        QTest::newRow("firefox") << "firefox" << QStringList{"firefox-esr", "firefox"};
    }
    void aCopiedTableKeepsItsRowsAfterTheBrowserQuits()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, programs);
        QString program;
        for (const QString &candidate : programs)
            if (program.isEmpty())
                program = QStandardPaths::findExecutable(candidate);
        if (program.isEmpty())
            QSKIP(qPrintable(name + QStringLiteral(" is not installed")));
        const QString profile = qbtest::testHome() + QStringLiteral("/browser-") + name;
        QDir(profile).removeRecursively();
        QVERIFY(QDir().mkpath(profile));
        for (const QString &suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
            QFile::remove(ModelContainerProvider::storeURL() + suffix);

        TablePageServer server;
        Quillbox app;
        QVERIFY2(app.waitForLine(kReady, 1, desktop::kLaunchMs), qPrintable((app.lines() + app.errorLines()).join(u'\n')));
        {
            BrowserProcess browser(name, program, profile, server.url());
            const QString window = browser.window();
            if (window.isEmpty())
                QSKIP(qPrintable(name + QStringLiteral(" did not show the page (it does not start here): ")
                                 + QString::fromUtf8(browser.said().right(2000))));
            // Ctrl+A selects the page (the table), Ctrl+C copies it; keys that
            // come while the page is still loading are asked again.
            QVERIFY2(desktop::waitUntil([&] {
                         return browserKeys(window, {"ctrl+a", "ctrl+c"})
                                && desktop::waitUntil([] { return newestClip().count > 0; }, 5000);
                     }, 120000),
                     qPrintable((app.lines() + app.errorLines()).join(u'\n')));
            const StoredClip stored = newestClip();
            QCOMPARE(stored.type, QStringLiteral("richText"));
            QCOMPARE(stored.preview, kTableRows);
            browser.end();
        }
        // The clipboard is Quillbox's now: the table for a browser, its rows
        // for an editor or a terminal.
        QVERIFY2(desktop::waitUntil([&] { return browserClipboard(QStringLiteral("TARGETS")).contains("text/html"); }, 60000),
                 qPrintable(app.lines().join(u'\n')));
        const QByteArray html = browserClipboard(QStringLiteral("text/html"));
        QVERIFY2(html.contains("<table") && html.contains(">Price</th>"), html.constData());
        QCOMPARE(QString::fromUtf8(browserClipboard(QStringLiteral("UTF8_STRING"))).trimmed(), kTableRows);
        int exitCode = -1;
        QVERIFY(app.terminate(&exitCode));
        QCOMPARE(exitCode, 0);
    }
};

QB_DESKTOP_TEST(TestBrowserTableDesktop)
#include "tst_browser_table_desktop.moc"
