#include "QuickItems.h"
#include "SettingsDesktopSupport.h"
#include "TestSupport.h"

#include "AppSettings.h"

namespace {

// The texts drawn below `root`, in item order.
QStringList drawnTexts(QQuickItem *root)
{
    QStringList texts;
    for (QQuickItem *child : root->childItems()) {
        if (!child->isVisible() || child->opacity() == 0)
            continue;
        if (child->inherits("QQuickText"))
            texts.append(child->property("text").toString());
        texts += drawnTexts(child);
    }
    return texts;
}

} // namespace

// The running program's settings window on a real desktop: each page starts
// at the top of the window (the title bar is the window manager's) and says
// what is true on this desktop.
class TestSettingsPagesDesktop : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    std::unique_ptr<AppDelegate> delegate;
    AppWindow *settings = nullptr;

    QQuickItem *item(const QString &name) const { return findItem(settings->contentItem(), name); }
    QQuickItem *page() const { return item(QStringLiteral("page")); }

private Q_SLOTS:
    void initTestCase()
    {
        delegate = settingsdesktop::launch(dir, SettingsTab::general);
        delegate->showSettingsWindow();
        settings = delegate->settingsWindow();
        QVERIFY(settings);
        QTRY_VERIFY(settings->isExposed() && settings->isActive());
    }
    void cleanupTestCase()
    {
        AppSettings::shared().reset();
        delegate->applicationWillTerminate();
        delegate.reset();
    }

    // Each tab in the sidebar, clicked, shows its own page.
    void everyTabShowsItsOwnPage()
    {
        settings->requestActivate();
        QTRY_VERIFY(settings->isActive());
        for (const SettingsTab tab : SettingsTabs::allCases()) {
            const QString raw = SettingsTabs::rawValue(tab);
            QQuickItem *row = item(QStringLiteral("tab_") + raw);
            QVERIFY2(row, qPrintable(raw));
            clickOnScreen(row);
            QQuickItem *header = nullptr;
            QTRY_VERIFY2((header = findItem(page(), QStringLiteral("header")))
                             && header->property("text").toString() == SettingsTabs::title(tab),
                         qPrintable(raw));
        }
    }

    void pagesStartAtTheTopAndUseTheWordsOfThisDesktop_data()
    {
        QTest::addColumn<QString>("tab");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("privacy") << "privacy"
                                 << QStringList{"Stops saving new copies until you turn it back on. Also in the tray.",
                                                "Quillbox reads the address of the page you copied from in Firefox and "
                                                "Chromium browsers through the accessibility bus (AT-SPI). There is "
                                                "nothing to allow.",
                                                "Check"};
        QTest::newRow("about") << "about"
                               << QStringList{"Quillbox only tells you when a newer version is out; it never "
                                              "downloads or installs anything. Updates are installed with your "
                                              "package manager.",
                                              "Updates come from the package manager"};
        QTest::newRow("general") << "general" << QStringList{"Global shortcut"};
    }
    void pagesStartAtTheTopAndUseTheWordsOfThisDesktop()
    {
        QFETCH(QString, tab);
        QFETCH(QStringList, shown);
        settings->requestActivate();
        QTRY_VERIFY(settings->isActive());
        QQuickItem *row = item(QStringLiteral("tab_") + tab);
        QVERIFY(row);
        clickOnScreen(row);
        QQuickItem *header = nullptr;
        QTRY_VERIFY((header = findItem(page(), QStringLiteral("header")))
                    && header->property("text").toString().compare(tab, Qt::CaseInsensitive) == 0);

        // No empty band under the title bar: the sidebar's search field and
        // the page's title come first, as far from the top as from the
        // sidebar's foot and the page's sides.
        QQuickItem *search = item(QStringLiteral("search"));
        QVERIFY(search);
        QCOMPARE(search->mapToScene({0, 0}).y(), 13.0);  // 12 clear, 1 of the column's spacing
        QCOMPARE(header->mapToScene({0, 0}).y(), 28.0);
        QCOMPARE(header->mapToScene({0, 0}).x() - page()->mapToScene({0, 0}).x(), 28.0);

        QStringList texts;
        QTRY_VERIFY((texts = drawnTexts(page())).contains(shown.first()));
        for (const QString &text : shown)
            QVERIFY2(texts.contains(text), qPrintable(text));
        for (const QString &text : std::as_const(texts))
            for (const char *word : {"menu bar", "Safari", "or Arc", "Automation", "Allow…", "relaunch", "installs it",
                                     "macOS", "System Settings"})
                QVERIFY2(!text.contains(QLatin1String(word)), qPrintable(text));
    }

    void checkingTheBrowsersSaysWhatItFound()
    {
        clickOnScreen(item(QStringLiteral("tab_privacy")));
        QQuickItem *check = nullptr;
        QTRY_VERIFY((check = findItem(page(), QStringLiteral("allowBrowsers"))) && check->isVisible());
        clickOnScreen(check);
        // No browser runs on this desktop.
        QTRY_VERIFY(drawnTexts(page()).contains(QStringLiteral(
            "No browser that Quillbox reads is running. Open Firefox, Chrome, Brave, Edge, Vivaldi, Chromium or "
            "Opera and check again.")));
    }
};

QB_DESKTOP_TEST(TestSettingsPagesDesktop)
#include "tst_settings_pages_desktop.moc"
