#include "QuickItems.h"
#include "SettingsDesktopSupport.h"
#include "TestSupport.h"

#include "AppSettings.h"
#include "SettingsViewModel.h"

#include <QImage>
#include <QQmlProperty>
#include <QStandardPaths>

namespace {

using settingsdesktop::clickAt;

// An installed application with an icon of its own: a desktop entry in the
// user's applications folder.
void installApplication(const QString &id, const QString &name)
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/applications";
    QVERIFY(QDir().mkpath(folder));
    QImage icon(32, 32, QImage::Format_ARGB32);
    icon.fill(Qt::darkCyan);
    const QString iconPath = folder + u'/' + id + ".png";
    QVERIFY(icon.save(iconPath));
    QFile entry(folder + u'/' + id + ".desktop");
    QVERIFY(entry.open(QIODevice::WriteOnly));
    entry.write(QStringLiteral("[Desktop Entry]\nType=Application\nName=%1\nExec=true\nIcon=%2\n")
                    .arg(name, iconPath)
                    .toUtf8());
}

// The first item below `item` made from a C++ class of this name.
QQuickItem *findOfClass(QQuickItem *item, const char *className)
{
    if (qstrcmp(item->metaObject()->className(), className) == 0)
        return item;
    for (QQuickItem *child : item->childItems())
        if (QQuickItem *found = findOfClass(child, className))
            return found;
    return nullptr;
}

} // namespace

// The running program on a real desktop: what the settings window opens
// shows over it (the settings window is kept above other windows).
class TestSettingsWindowsDesktop : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    std::unique_ptr<AppDelegate> delegate;

    AppWindow *showSettings(SettingsTab tab)
    {
        delegate->showSettingsWindow();
        AppWindow *settings = delegate->settingsWindow();
        if (!settings || !desktop::waitUntil([&] { return settings->isExposed() && settings->isActive(); }))
            return nullptr;
        if (auto *vm = settings->view()->property("model").value<SettingsViewModel *>())
            vm->selectTab(tab);
        return settings;
    }

private Q_SLOTS:
    void initTestCase()
    {
        delegate = settingsdesktop::launch(dir, SettingsTab::privacy);
        QVERIFY(delegate->modelContainer());
    }
    void cleanupTestCase()
    {
        AppSettings::shared().reset();
        delegate->applicationWillTerminate();
        delegate.reset();
    }

    // "Add application…" offers the installed applications by name and
    // icon inside the settings window; the one chosen is ignored.
    void addApplicationOffersTheInstalledApplications()
    {
        installApplication(QStringLiteral("org.example.Vault"), QStringLiteral("Vault"));
        installApplication(QStringLiteral("org.example.Sketch"), QStringLiteral("Sketch"));
        AppWindow *settings = showSettings(SettingsTab::privacy);
        QVERIFY(settings);
        QQuickItem *add = nullptr;
        QTRY_VERIFY((add = settings->view()->findChild<QQuickItem *>(QStringLiteral("addApplication")))
                    && add->isVisible() && add->width() > 0);
        clickAt(add);

        QObject *chooser = nullptr;
        QTRY_VERIFY((chooser = settings->view()->findChild<QObject *>(QStringLiteral("appChooser")))
                    && chooser->property("opened").toBool());
        // Drawn in the settings window, which keeps the focus: in front by nature.
        QVERIFY2(desktop::inFrontOf(settings->winId(), 0).isEmpty(), qPrintable(desktop::inFrontOf(settings->winId(), 0)));
        QVERIFY(!desktop::filepanel::shown());
        QQuickItem *list = findItem(chooser->property("contentItem").value<QQuickItem *>(), QStringLiteral("appList"));
        QVERIFY(list);
        QTRY_VERIFY(list->property("count").toInt() >= 2);
        desktop::xdotool({"type", "--delay", "5", "vau"});
        QTRY_COMPARE(list->property("count").toInt(), 1);
        QQuickItem *row = nullptr;
        QTRY_VERIFY(QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, row), Q_ARG(int, 0)) && row);
        QCOMPARE(row->property("name").toString(), QStringLiteral("Vault"));
        QQuickItem *icon = findOfClass(row, "AppIconImage");
        QVERIFY(icon);
        QVERIFY(icon->property("found").toBool());

        clickAt(row);
        QTRY_VERIFY(!chooser->property("visible").toBool());
        QTRY_COMPARE(AppSettings::shared().ignoredApps(), QStringList{QStringLiteral("org.example.Vault")});
        // The list of ignored apps shows it by name.
        QQuickItem *group = settings->view()->findChild<QQuickItem *>(QStringLiteral("ignoredApps"));
        QVERIFY(group);
        QTRY_VERIFY(findOfClass(group, "AppIconImage"));
        QVERIFY(findOfClass(group, "AppIconImage")->property("found").toBool());
        settings->close();
        QTRY_VERIFY(!settings->isVisible());
    }

    // "Show Welcome" on the About page: the welcome window comes over the
    // settings window and has the keyboard.
    void showWelcomeComesOverTheSettings()
    {
        AppWindow *settings = showSettings(SettingsTab::about);
        QVERIFY(settings);
        QQuickItem *button = nullptr;
        QTRY_VERIFY((button = settings->view()->findChild<QQuickItem *>(QStringLiteral("showWelcome")))
                    && button->isVisible() && button->width() > 0);
        clickAt(button);
        QTRY_VERIFY(delegate->welcomeWindow());
        AppWindow *welcome = delegate->welcomeWindow();
        const QString shown = desktop::comesInFrontOf(welcome->winId(), settings->winId());
        QVERIFY2(shown.isEmpty(), qPrintable(shown));
        welcome->close();
        QTRY_VERIFY(!welcome->isVisible());
        settings->close();
        QTRY_VERIFY(!settings->isVisible());
    }
};

QB_DESKTOP_TEST(TestSettingsWindowsDesktop)
#include "tst_settings_windows_desktop.moc"
