#include "TestSupport.h"

#include "linux/XdgAutostart.h"

#include <QDir>
#include <QFile>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScopeGuard>
#include <QTemporaryDir>

namespace {

QString readEntry()
{
    QFile file(XdgAutostart::entryPath());
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

void writeEntry(const QByteArray &text)
{
    QDir().mkpath(QFileInfo(XdgAutostart::entryPath()).absolutePath());
    QFile file(XdgAutostart::entryPath());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
}

} // namespace

// Launch at login through the XDG autostart entry.
class TestXdgAutostart : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        QDir(qbtest::testHome() + QStringLiteral("/.config/autostart")).removeRecursively();
        QFile::remove(qbtest::testHome() + QStringLiteral("/.config/autostart"));
    }

    void execValues_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("exec");
        QTest::newRow("plain") << "/usr/bin/quillbox" << "/usr/bin/quillbox";
        QTest::newRow("space") << "/opt/My Apps/quillbox" << "\"/opt/My Apps/quillbox\"";
        QTest::newRow("dollar") << "/tmp/a$b/quillbox" << "\"/tmp/a\\\\$b/quillbox\"";
        QTest::newRow("quote and backtick") << "/tmp/\"x`/q" << "\"/tmp/\\\\\"x\\\\`/q\"";
        QTest::newRow("backslash") << "/tmp/back\\slash" << "\"/tmp/back\\\\\\\\slash\"";
        QTest::newRow("percent") << "/tmp/100%/quillbox" << "/tmp/100%%/quillbox";
        QTest::newRow("line break") << "/tmp/a\nb" << "\"/tmp/a\\nb\"";
    }
    void execValues()
    {
        QFETCH(QString, program);
        QFETCH(QString, exec);
        QCOMPARE(XdgAutostart::execValue(program), exec);
    }

    void enablingWritesTheEntryAndDisablingRemovesIt()
    {
        // The program's id, as the program sets it: the installed icon's name.
        QGuiApplication::setDesktopFileName(QStringLiteral("org.quillbox.Quillbox"));
        XdgAutostart item(QStringLiteral("/opt/My Apps/quillbox"));
        QVERIFY(!item.isEnabled());
        QVERIFY(item.setEnabled(true));
        QVERIFY(item.isEnabled());
        QCOMPARE(XdgAutostart::entryPath(), qbtest::testHome() + QStringLiteral("/.config/autostart/quillbox.desktop"));
        const QString entry = readEntry();
        QVERIFY(entry.startsWith(QStringLiteral("[Desktop Entry]\n")));
        QVERIFY(entry.contains(QStringLiteral("\nType=Application\n")));
        QVERIFY(entry.contains(QStringLiteral("\nExec=\"/opt/My Apps/quillbox\" --autostart\n")));
        QVERIFY(entry.contains(QStringLiteral("\nIcon=org.quillbox.Quillbox\n")));
        QVERIFY(item.setEnabled(true));  // again: still one entry
        QVERIFY(item.setEnabled(false));
        QVERIFY(!QFileInfo::exists(XdgAutostart::entryPath()));
        QVERIFY(!item.isEnabled());
        QVERIFY(item.setEnabled(false));  // nothing to remove is no failure
    }

    void anEntrySwitchedOffElsewhereCountsAsOff_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("plain") << QByteArray("[Desktop Entry]\nExec=quillbox\n") << true;
        QTest::newRow("hidden") << QByteArray("[Desktop Entry]\nExec=quillbox\nHidden=true\n") << false;
        QTest::newRow("GNOME off") << QByteArray("[Desktop Entry]\nX-GNOME-Autostart-enabled=false\n") << false;
        QTest::newRow("hidden in another group")
            << QByteArray("[Desktop Entry]\nExec=quillbox\n[Desktop Action x]\nHidden=true\n") << true;
    }
    void anEntrySwitchedOffElsewhereCountsAsOff()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, enabled);
        writeEntry(text);
        QCOMPARE(XdgAutostart().isEnabled(), enabled);
    }

    // The entry starts the installed program (the "quillbox" on PATH) when
    // this one runs from elsewhere, a build tree for instance.
    void theEntryStartsTheInstalledProgram()
    {
        QTemporaryDir bin;
        QVERIFY(bin.isValid());
        const QString installed = bin.filePath(QStringLiteral("quillbox"));
        QFile program(installed);
        QVERIFY(program.open(QIODevice::WriteOnly));
        program.write("#!/bin/sh\n");
        program.close();
        QVERIFY(program.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        const QByteArray path = qgetenv("PATH");
        const auto restore = qScopeGuard([&] { qputenv("PATH", path); });
        qputenv("PATH", QFile::encodeName(bin.path()) + ':' + path);
        XdgAutostart item;
        QCOMPARE(item.program(), installed);
        QVERIFY(item.setEnabled(true));
        QVERIFY(readEntry().contains(u"\nExec=" + XdgAutostart::execValue(installed) + u" --autostart\n"));

        // Nothing installed: this program.
        qputenv("PATH", QFile::encodeName(QDir::tempPath() + QStringLiteral("/no-such-folder")));
        QCOMPARE(XdgAutostart().program(), QCoreApplication::applicationFilePath());
    }

    // An entry an earlier version wrote (into a build tree, without the login
    // argument) is written again at launch; one switched off, or none, stays.
    void anEarlierEntryIsRenewed_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("renewed");
        QTest::newRow("earlier version")
            << QByteArray("[Desktop Entry]\nType=Application\nExec=/home/u/quillbox/build/bin/quillbox\n") << true;
        QTest::newRow("switched off")
            << QByteArray("[Desktop Entry]\nExec=/home/u/quillbox/build/bin/quillbox\nHidden=true\n") << false;
        QTest::newRow("current") << QByteArray("[Desktop Entry]\nExec=/usr/bin/quillbox --autostart\nX-Custom=1\n")
                                 << false;
    }
    void anEarlierEntryIsRenewed()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, renewed);
        writeEntry(text);
        XdgAutostart item(QStringLiteral("/usr/bin/quillbox"));
        item.renew();
        const QString entry = readEntry();
        QCOMPARE(entry.contains(QStringLiteral("\nExec=/usr/bin/quillbox --autostart\n")) && !entry.contains(u"X-Custom"),
                 renewed);
        QCOMPARE(entry == QString::fromUtf8(text), !renewed);

        // No entry: none is made.
        QVERIFY(QFile::remove(XdgAutostart::entryPath()));
        item.renew();
        QVERIFY(!QFileInfo::exists(XdgAutostart::entryPath()));
    }

    void aFolderThatCannotBeMadeFailsAndChangesNothing()
    {
        // A file where the autostart folder belongs.
        QDir().mkpath(qbtest::testHome() + QStringLiteral("/.config"));
        QFile blocker(qbtest::testHome() + QStringLiteral("/.config/autostart"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        qbtest::DiagnosticsCapture diagnostics;
        XdgAutostart item(QStringLiteral("/usr/bin/quillbox"));
        QVERIFY(!item.setEnabled(true));
        QVERIFY(!item.isEnabled());
        QVERIFY(QFileInfo(blocker.fileName()).isFile());
        QCOMPARE(diagnostics.lines().size(), 1);
        QVERIFY(diagnostics.lines().first().startsWith(QStringLiteral("❌ ")));
    }
};

QB_TEST(TestXdgAutostart)
#include "tst_autostart.moc"
