#include "TestSupport.h"

#include "AppSettings.h"
#include "Fakes.h"
#include "NotificationCenter.h"
#include "SettingsViewModel.h"
#include "UserDefaults.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <QFile>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace {

QString writeEntry(const QTemporaryDir &dir, const QString &relative, const QByteArray &text)
{
    const QString path = dir.filePath(relative);
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(text);
    return path;
}

const QByteArray application = "[Desktop Entry]\nName=Editor\nType=Application\nExec=editor\n";

} // namespace

// The History, Privacy and About pages' share of the settings window's model.
class TestSettingsPages : public QObject
{
    Q_OBJECT

    FakeAppearance appearance;
    FakeUpdater updater;
    FakeWorkspace workspace;
    FakeLoginItem login;

private Q_SLOTS:
    void init()
    {
        UserDefaults::standard().clear();
        PlatformService<Appearance>::install(&appearance);
        PlatformService<Workspace>::install(&workspace);
    }
    void cleanup()
    {
        PlatformService<Appearance>::install(nullptr);
        PlatformService<Workspace>::install(nullptr);
    }

    void itemLimitLabelsFollowTheLocale()
    {
        const QVariantList options = SettingsViewModel::maxItemsOptions();
        QCOMPARE(options.size(), 4);
        QCOMPARE(options[2].toMap().value("value").toInt(), 1000);
        QCOMPARE(options[2].toMap().value("label").toString(), QLocale().toString(1000));
        QCOMPARE(options[3].toMap().value("value").toInt(), 0);
        QCOMPARE(options[3].toMap().value("label").toString(), QStringLiteral("Unlimited"));
    }

    void browserAccessSubtitles_data()
    {
        QTest::addColumn<QStringList>("granted");
        QTest::addColumn<QString>("subtitle");
        QTest::newRow("none running")
            << QStringList{}
            << "No browser that Quillbox reads is running. Open Firefox, Chrome, Brave, Edge, Vivaldi, Chromium or "
               "Opera and check again.";
        QTest::newRow("two") << QStringList{"Firefox", "Chromium"}
                             << "Reading addresses from Firefox, Chromium. Other browsers are read the same way "
                                "while they are open.";
    }
    void browserAccessSubtitles()
    {
        QFETCH(QStringList, granted);
        AppSettings settings;
        SettingsViewModel vm(settings, login, &updater);
        QVERIFY(vm.browserAccessSubtitle().startsWith(QStringLiteral("Quillbox reads the address")));
        // The request blocks on the worker until the test lets it answer.
        QSemaphore answer;
        vm.setBrowserAccessRequester([&] {
            answer.acquire();
            return granted;
        });
        QSignalSpy changed(&vm, &SettingsViewModel::browserAccessChanged);
        vm.requestBrowserAccess();
        QVERIFY(vm.requestingBrowserAccess());
        vm.requestBrowserAccess();  // ignored while the first runs
        answer.release();
        QTRY_VERIFY(!vm.requestingBrowserAccess());
        QCOMPARE(vm.browserAccessGranted(), granted);
        QTEST(vm.browserAccessSubtitle(), "subtitle");
        QVERIFY(answer.available() == 0);
    }

    void desktopEntryIdentifiers_data()
    {
        QTest::addColumn<QString>("relative");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("id");
        QTest::newRow("plain") << "applications/org.example.Editor.desktop" << application << "org.example.Editor";
        QTest::newRow("below a subfolder") << "applications/kde/dolphin.desktop" << application << "kde-dolphin";
        QTest::newRow("outside an applications folder") << "elsewhere/tool.desktop" << application << "tool";
        QTest::newRow("a link entry") << "applications/site.desktop"
                                      << QByteArray("[Desktop Entry]\nType=Link\nURL=https://example.org\n") << "";
        QTest::newRow("Type in another group") << "applications/odd.desktop"
                                               << QByteArray("[Desktop Entry]\nName=x\n[Other]\nType=Application\n")
                                               << "";
        QTest::newRow("not a desktop file") << "applications/readme.txt" << application << "";
    }
    void desktopEntryIdentifiers()
    {
        QFETCH(QString, relative);
        QFETCH(QByteArray, text);
        QFETCH(QString, id);
        QTemporaryDir dir;
        const auto found = IgnoredAppListModel::identifierOfDesktopEntry(writeEntry(dir, relative, text));
        QCOMPARE(found.value_or(QString()), id);
    }

    void ignoredAppsAreAddedOnceAndRemovedEverywhere()
    {
        AppSettings settings;
        settings.setIgnoredAppBundleIDs(QStringLiteral("org.example.Vault"));
        workspace.appNames.insert(QStringLiteral("org.example.Vault"), QStringLiteral("Vault"));
        workspace.installed = {{"org.example.Editor", "Editor.desktop"}, {"org.example.Vault", "Vault"}};
        SettingsViewModel vm(settings, login, &updater);
        QAbstractItemModelTester tester(vm.ignoredApps(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(vm.ignoredApps()->data(vm.ignoredApps()->index(0), IgnoredAppListModel::NameRole).toString(),
                 QStringLiteral("Vault"));

        // "Add application…" offers the installed applications by name.
        QAbstractItemModelTester offered(vm.installedApps(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        vm.installedApps()->reload();
        QCOMPARE(vm.installedApps()->count(), 2);
        QCOMPARE(vm.installedApps()->nameAt(0), QStringLiteral("Editor"));
        for (const QString &id : {vm.installedApps()->bundleIDAt(0), vm.installedApps()->bundleIDAt(1),
                                  QStringLiteral("org.example.Editor"), QString(), QStringLiteral("a,b")})
            vm.addIgnoredApp(id);
        QCOMPARE(settings.ignoredAppBundleIDs(), QStringLiteral("org.example.Vault,org.example.Editor"));
        QCOMPARE(vm.ignoredApps()->count(), 2);
        // Without a name the workspace knows, the identifier stands for it.
        QCOMPARE(vm.ignoredApps()->data(vm.ignoredApps()->index(1), IgnoredAppListModel::NameRole).toString(),
                 QStringLiteral("org.example.Editor"));

        settings.setIgnoredAppBundleIDs(QStringLiteral("a,org.example.Vault,b,org.example.Vault"));
        vm.removeIgnoredApp(QStringLiteral("org.example.Vault"));
        QCOMPARE(settings.ignoredAppBundleIDs(), QStringLiteral("a,b"));
        QCOMPARE(vm.ignoredApps()->count(), 2);
    }

    void actionsWithoutAReceiverAreOff()
    {
        AppSettings settings;
        SettingsViewModel vm(settings, login, &updater);
        QVERIFY(!vm.canProcessAllImages());
        QVERIFY(!vm.canShowWelcome());
        int processed = 0;
        int welcomed = 0;
        QObject observer;
        vm.processAllImages();  // nobody listens: nothing happens
        NotificationCenter::defaultCenter().addObserver(NotificationName::processAllOCRImages, &observer,
                                                        [&](const Notification &) { ++processed; });
        NotificationCenter::defaultCenter().addObserver(NotificationName::showWelcomeScreen, &observer,
                                                        [&](const Notification &) { ++welcomed; });
        SettingsViewModel withReceivers(settings, login, &updater);
        QVERIFY(withReceivers.canProcessAllImages());
        QVERIFY(withReceivers.canShowWelcome());
        settings.setAutoOCREnabled(false);
        withReceivers.processAllImages();
        withReceivers.showWelcome();
        QCOMPARE(processed, 1);
        QCOMPARE(welcomed, 1);
    }

    void aboutTexts()
    {
        QCOMPARE(SettingsViewModel::copyrightNotice(),
                 "© " + QString::number(QDate::currentDate().year()) + " Quillbox");
        const QString before = QCoreApplication::applicationVersion();
        QCoreApplication::setApplicationVersion({});
        QCOMPARE(SettingsViewModel::appVersion(), QStringLiteral("1.0"));
        QCoreApplication::setApplicationVersion(QStringLiteral("2.3.1"));
        QCOMPARE(SettingsViewModel::appVersion(), QStringLiteral("2.3.1"));
        QCoreApplication::setApplicationVersion(before);
        qApp->setProperty("buildNumber", 42);  // not text
        QCOMPARE(SettingsViewModel::appBuild(), QStringLiteral("1"));
        qApp->setProperty("buildNumber", QStringLiteral("317"));
        QCOMPARE(SettingsViewModel::appBuild(), QStringLiteral("317"));
        qApp->setProperty("buildNumber", QVariant());
    }
};

QB_TEST(TestSettingsPages)
#include "tst_settings_pages.moc"
