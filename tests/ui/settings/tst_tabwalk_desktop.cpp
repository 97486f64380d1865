#include "SettingsDesktopSupport.h"
#include "TabWalk.h"
#include "TestSupport.h"

#include "AppSettings.h"
#include "SettingsTab.h"
#include "SettingsViewModel.h"

// Tab and Shift+Tab round each page of the settings window, and round the
// confirmation in front of it: every control shown is a stop, nothing
// behind the confirmation is, and Shift+Tab goes the same way back.
class TestSettingsTabWalkDesktop : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    std::unique_ptr<AppDelegate> delegate;

private Q_SLOTS:
    void initTestCase()
    {
        delegate = settingsdesktop::launch(dir, SettingsTab::general);
        QVERIFY(delegate->modalWindow());
    }
    void cleanupTestCase()
    {
        AppSettings::shared().reset();
        delegate->applicationWillTerminate();
        delegate.reset();
    }

    void everyControlIsATabStop_data()
    {
        QTest::addColumn<QString>("what");
        for (SettingsTab tab : SettingsTabs::allCases())
            QTest::newRow(qPrintable(SettingsTabs::rawValue(tab))) << SettingsTabs::rawValue(tab);
        QTest::newRow("reset confirmation") << QStringLiteral("reset");
    }
    void everyControlIsATabStop()
    {
        QFETCH(QString, what);
        delegate->showSettingsPage(what == u"reset" ? QStringLiteral("about") : what);
        AppWindow *settings = delegate->settingsWindow();
        QVERIFY(settings);
        QTRY_VERIFY_WITH_TIMEOUT(settings->isExposed() && settings->isActive(), qbtest::kTryMs);
        auto *model = settings->view()->property("model").value<SettingsViewModel *>();
        QVERIFY(model);
        if (what == u"reset")
            model->setShowResetAlert(true);
        QQuickItem *front = nullptr;
        QTRY_VERIFY((front = tabwalk::scopeOf(settings)) && settings->activeFocusItem()
                    && tabwalk::isWithin(settings->activeFocusItem(), front));
        if (what == u"reset")
            QTRY_VERIFY(front != settings->contentItem());
        const QString walked = tabwalk::walk(settings, nullptr, front);
        if (what == u"reset")
            model->setShowResetAlert(false);
        settings->close();
        QTRY_VERIFY(!settings->isVisible());
        QVERIFY2(walked.isEmpty(), qPrintable(what + QStringLiteral(": ") + walked));
    }
};

QB_DESKTOP_TEST(TestSettingsTabWalkDesktop)
#include "tst_tabwalk_desktop.moc"
