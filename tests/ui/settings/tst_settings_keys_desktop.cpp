#include "SettingsDesktopSupport.h"
#include "TestSupport.h"

#include "AppSettings.h"
#include "ClipboardItem.h"
#include "ModelContext.h"

#include "FocusKeys.h"
#include "QuickItems.h"

namespace {

using focuskeys::key;
using focuskeys::ringShown;

} // namespace

// The settings window by keyboard alone: Tab and Shift+Tab go round every
// control of a page with a ring on the focused one, Space changes a setting,
// a menu opens and chooses from the keys, and an alert's only button answers
// Return.
class TestSettingsKeysDesktop : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    std::unique_ptr<AppDelegate> delegate;
    AppWindow *settings = nullptr;

    QQuickItem *focused() const { return settings->activeFocusItem(); }
    // The item of that name in the window (Repeater rows included).
    QQuickItem *named(const QString &name) const { return findItem(settings->contentItem(), name); }
    // Whether the focus is on `item` or on an item inside it.
    bool focusIn(QQuickItem *item) const
    {
        for (QQuickItem *i = focused(); i; i = i->parentItem())
            if (i == item)
                return true;
        return false;
    }
    // Presses Tab until the focus is inside the item of that name.
    bool tabTo(const QString &name)
    {
        for (int i = 0; i < 120; ++i) {
            QQuickItem *target = named(name);
            if (target && focusIn(target))
                return true;
            if (!focuskeys::press(settings, QStringLiteral("Tab")))
                return false;
        }
        return false;
    }
    // Opens a page with the keys: Tab to the sidebar's rows (one stop), Down
    // or Up to its row, Space.
    bool openPage(const QString &tab)
    {
        if (!tabTo(QStringLiteral("pages")) || !settingsdesktop::arrowToRow(settings, named(QStringLiteral("tab_") + tab))
            || !key(QStringLiteral("space")))
            return false;
        return desktop::waitUntil([&] {
            QQuickItem *page = named(QStringLiteral("page"));
            return page && page->property("status").toInt() == 1 && page->property("source").toUrl().fileName().startsWith(tab, Qt::CaseInsensitive);
        });
    }

private Q_SLOTS:
    void initTestCase()
    {
        delegate = settingsdesktop::launch(dir, SettingsTab::general);
        QVERIFY(delegate->modalWindow() && !delegate->modalWindow()->isVisible());
    }
    void cleanupTestCase()
    {
        AppSettings::shared().reset();
        delegate->applicationWillTerminate();
        delegate.reset();
    }
    void init()
    {
        delegate->showSettingsWindow();
        settings = delegate->settingsWindow();
        QVERIFY(settings);
        QTRY_VERIFY_WITH_TIMEOUT(settings->isExposed() && settings->isActive(), qbtest::kTryMs);
        QTRY_COMPARE_WITH_TIMEOUT(desktop::activeWindow(), quint64(settings->winId()), qbtest::kTryMs);
        QTRY_VERIFY(focused());
    }
    void cleanup()
    {
        if (settings)
            settings->close();
        QTRY_VERIFY(!settings->isVisible());
    }

    // Tab goes round the page and the sidebar and comes back where it began;
    // every stop shows the ring (a text field its caret); Shift+Tab goes the
    // same way back.
    void tabGoesRoundEveryControlWithARing_data()
    {
        QTest::addColumn<QString>("tab");
        QTest::addColumn<QStringList>("kinds");
        QTest::newRow("general") << QStringLiteral("general")
                                 << QStringList{"QBSegmented", "ThemeTile", "QBButton", "AccentSwatch",
                                                "QBShortcutRecorder", "WindowModeCard", "QBToggle", "SidebarRow"};
        QTest::newRow("shortcuts") << QStringLiteral("shortcuts") << QStringList{"QBShortcutRecorder", "QBIconButton"};
        QTest::newRow("history") << QStringLiteral("history") << QStringList{"SettingsPopup"};
        QTest::newRow("privacy") << QStringLiteral("privacy")
                                 << QStringList{"QBToggle", "QBButton", "QBSegmented", "SettingsPopup"};
        QTest::newRow("storage") << QStringLiteral("storage") << QStringList{"QBSmallButton"};
    }
    void tabGoesRoundEveryControlWithARing()
    {
        QFETCH(QString, tab);
        QFETCH(QStringList, kinds);
        QVERIFY(openPage(tab));

        QString error;
        const QList<QQuickItem *> forth = focuskeys::round(settings, QStringLiteral("Tab"), &error);
        QVERIFY2(error.isEmpty(), qPrintable(error + QStringLiteral(" after ") + focuskeys::kinds(forth).join(u' ')));
        const QStringList seen = focuskeys::kinds(forth);
        for (const QString &kind : kinds)
            QVERIFY2(seen.contains(kind), qPrintable(kind + QStringLiteral(" never takes the focus: ") + seen.join(u' ')));

        // Shift+Tab visits the same stops the other way round.
        const QList<QQuickItem *> back = focuskeys::round(settings, QStringLiteral("shift+Tab"), &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(back.size(), forth.size());
        for (qsizetype i = 0; i + 1 < back.size(); ++i)
            QCOMPARE(back.at(i), forth.at(forth.size() - 2 - i));
    }

    // Space flips the focused switch, and the setting is stored.
    void spaceFlipsASwitch()
    {
        QVERIFY(openPage(QStringLiteral("privacy")));
        QVERIFY(tabTo(QStringLiteral("monitoringPaused")));
        QVERIFY(ringShown(focused()));
        QCOMPARE(AppSettings::shared().monitoringPaused(), false);
        QVERIFY(key(QStringLiteral("space")));
        QTRY_COMPARE(AppSettings::shared().monitoringPaused(), true);
        QCOMPARE(UserDefaults::standard().boolValue(QStringLiteral("monitoringPaused")), true);
        QVERIFY(focusIn(named(QStringLiteral("monitoringPaused"))));
        QVERIFY(key(QStringLiteral("space")));
        QTRY_COMPARE(AppSettings::shared().monitoringPaused(), false);
        QCOMPARE(UserDefaults::standard().boolValue(QStringLiteral("monitoringPaused")), false);
    }

    // A menu opens from the keys, an entry is chosen with the arrows and
    // Return, and the focus is back on the menu's field; Escape closes an
    // open menu and nothing else.
    void aMenuChoosesFromTheKeys()
    {
        QVERIFY(openPage(QStringLiteral("history")));
        QQuickItem *field = named(QStringLiteral("retention"));
        QVERIFY(field);
        QObject *menu = field->property("menu").value<QObject *>();
        QVERIFY(menu);
        QVERIFY(tabTo(QStringLiteral("retention")));
        QVERIFY(key(QStringLiteral("space")));
        QTRY_VERIFY(menu->property("opened").toBool());
        QVERIFY(key(QStringLiteral("Escape")));
        QTRY_VERIFY(!menu->property("visible").toBool());
        QVERIFY(settings->isVisible());
        QTRY_COMPARE(focused(), field);
        QVERIFY(ringShown(field));

        // It opens on the entry in force (one month); the one above is one week.
        QCOMPARE(AppSettings::shared().retentionDays(), 30);
        QVERIFY(key(QStringLiteral("Return")));
        QTRY_VERIFY(menu->property("opened").toBool());
        QTRY_COMPARE(focused()->property("text").toString(), QStringLiteral("1 month"));
        QVERIFY(key(QStringLiteral("Up")));
        QTRY_COMPARE(focused()->property("text").toString(), QStringLiteral("1 week"));
        QVERIFY(key(QStringLiteral("Return")));
        QTRY_COMPARE(AppSettings::shared().retentionDays(), 7);
        QTRY_VERIFY(!menu->property("visible").toBool());
        QTRY_COMPARE(focused(), field);
        QCOMPARE(field->property("title").toString(), QStringLiteral("1 week"));
    }

    // An alert with one button closes on Return; the confirmation of a
    // destructive step takes Return for its default button, Cancel, never for
    // a yes (Escape says no too). The focus goes back to the button that
    // opened the alert.
    void alertsAnswerReturnAndEscape_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("alertName");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("closes");
        QTest::newRow("import failed: OK on Return") << "importButton" << "resultAlert" << "Return" << true;
        QTest::newRow("import failed: OK on Enter") << "importButton" << "resultAlert" << "KP_Enter" << true;
        QTest::newRow("import failed: Escape") << "importButton" << "resultAlert" << "Escape" << true;
        QTest::newRow("clear: Return says no") << "clearButton" << "clearAlert" << "Return" << true;
        QTest::newRow("clear: Escape") << "clearButton" << "clearAlert" << "Escape" << true;
    }
    void alertsAnswerReturnAndEscape()
    {
        QFETCH(QString, button);
        QFETCH(QString, alertName);
        QFETCH(QString, answer);
        QFETCH(bool, closes);
        {
            ModelContext context(*delegate->modelContainer());
            ClipboardItem::Values v;
            v.timestamp = QDateTime::currentDateTime();
            v.content = "kept note";
            v.preview = QStringLiteral("kept note");
            v.size = v.content.size();
            context.insert(std::make_shared<ClipboardItem>(v));
            context.save();
        }
        const qint64 stored = ModelContext(*delegate->modelContainer()).fetchCount<ClipboardItem>();
        QVERIFY(openPage(QStringLiteral("storage")));
        QTRY_VERIFY(named(button) && named(button)->isEnabled());
        QVERIFY(tabTo(button));
        QCOMPARE(focused(), named(button));
        QVERIFY(key(QStringLiteral("space")));
        if (button == QLatin1String("importButton")) {
            const QString path = dir.filePath(QStringLiteral("not-a-history.json"));
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("this is not a history");
            file.close();
            QVERIFY(desktop::filepanel::answer(path));
        }
        QObject *alert = settings->view()->findChild<QObject *>(alertName);
        QVERIFY(alert);
        QTRY_VERIFY(alert->property("opened").toBool());
        if (alertName == QLatin1String("resultAlert"))
            QCOMPARE(alert->property("title").toString(), QStringLiteral("Import Failed"));

        QVERIFY(key(answer));
        if (!closes) {
            // Still open after the key was handled: a key typed next reaches it.
            QVERIFY(key(QStringLiteral("Escape")));
        }
        QTRY_VERIFY(!alert->property("visible").toBool());
        QVERIFY(settings->isVisible());
        QCOMPARE(ModelContext(*delegate->modelContainer()).fetchCount<ClipboardItem>(), stored);
        QTRY_COMPARE(focused(), named(button));
        QVERIFY(ringShown(focused()));
        if (button == QLatin1String("clearButton")) {
            // The keys work there at once: Space asks again.
            QVERIFY(key(QStringLiteral("space")));
            QTRY_VERIFY(alert->property("opened").toBool());
            QVERIFY(key(QStringLiteral("Escape")));
            QTRY_VERIFY(!alert->property("visible").toBool());
            QTRY_COMPARE(focused(), named(button));
        }
    }
};

QB_DESKTOP_TEST(TestSettingsKeysDesktop)
#include "tst_settings_keys_desktop.moc"
