#include "SettingsDesktopSupport.h"
#include "TestSupport.h"

#include "AppSettings.h"
#include "ClipboardItem.h"
#include "ModelContext.h"

namespace {

using settingsdesktop::clickAt;

} // namespace

// The running program on a real desktop: the password rule added with one
// click from the Rules page's empty state shows in the list and tags the
// next password copied in another application.
class TestRulesDesktop : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    std::unique_ptr<AppDelegate> delegate;

private Q_SLOTS:
    void initTestCase()
    {
        delegate = settingsdesktop::launch(dir, SettingsTab::rules);
        QVERIFY(delegate->clipboardMonitor());
    }
    void cleanupTestCase()
    {
        AppSettings::shared().reset();
        delegate->applicationWillTerminate();
        delegate.reset();
    }

    void presetFromTheEmptyStateActsOnTheNextCopy()
    {
        delegate->showSettingsWindow();
        AppWindow *settings = delegate->settingsWindow();
        QVERIFY(settings);
        QTRY_VERIFY(settings->isExposed());
        QQuickItem *root = settings->view();
        QQuickItem *add = nullptr;
        QTRY_VERIFY((add = findShown(root, QStringLiteral("addPasswordRule"))));
        QQuickItem *count = findShown(root, QStringLiteral("ruleCount"));
        QVERIFY(count);
        QCOMPARE(count->property("text").toString(), QStringLiteral("No rules"));

        clickAt(add);
        QTRY_COMPARE(count->property("text").toString(), QStringLiteral("1 rule"));
        QQuickItem *row = nullptr;
        QTRY_VERIFY((row = findShown(root, QStringLiteral("rule0"))));
        QCOMPARE(row->property("name").toString(), QStringLiteral("Passwords"));
        QTRY_VERIFY(!findShown(root, QStringLiteral("emptyState")));

        // A password copied in another application is tagged by the new rule.
        const QString password = QStringLiteral("Wy3!Bramble-Ko7$q");
        QVERIFY(desktop::xclipSet(password.toUtf8()));
        ClipboardItemPtr captured;
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                ModelContext context(*delegate->modelContainer());
                for (const auto &clip : context.fetch(FetchDescriptor<ClipboardItem>()))
                    if (clip->getContentAsString() == password)
                        captured = clip;
                return captured != nullptr;
            }(),
            15000);
        QVERIFY2(captured->tags().contains(QStringLiteral("password")), qPrintable(captured->tags().join(u',')));
        QVERIFY(captured->expiresAt().has_value());
        // The rule's count follows its match.
        QQuickItem *counted = nullptr;
        QTRY_VERIFY((counted = findShown(row, QStringLiteral("count"))) && counted->property("text").toString() == u"1");
        settings->close();
    }

    // The row's more menu and the delete confirmation it leads to, closed
    // with Escape, leave the window taking keys: Tab then reaches a shown
    // control, and the rule stays.
    void keysWorkAfterTheRowMenuAndTheDeleteAlert()
    {
        delegate->showSettingsWindow();
        AppWindow *settings = delegate->settingsWindow();
        QTRY_VERIFY(settings && settings->isExposed());
        QTRY_COMPARE_WITH_TIMEOUT(desktop::activeWindow(), quint64(settings->winId()), qbtest::kTryMs);
        QQuickItem *root = settings->view();
        if (QQuickItem *add = findShown(root, QStringLiteral("addPasswordRule")))
            clickAt(add);
        QQuickItem *row = nullptr;
        QTRY_VERIFY((row = findShown(root, QStringLiteral("rule0"))));
        QQuickItem *more = findShown(row, QStringLiteral("more"));
        QVERIFY(more);
        // The menu is the row's own object, not one of the window's.
        const auto menuOpen = [&] {
            const QList<QObject *> objects = row->findChildren<QObject *>();
            return std::any_of(objects.cbegin(), objects.cend(), [](QObject *o) {
                return o->inherits("QQuickMenu") && o->property("visible").toBool();
            });
        };
        QObject *alert = settings->view()->findChild<QObject *>(QStringLiteral("deleteAlert"));
        QVERIFY(alert);
        const auto key = [](const char *name) { return desktop::xdotool({"key", name}).exitCode == 0; };
        // Tab moves the focus onto a shown control of the window.
        const auto tabReachesAControl = [&] {
            QQuickItem *before = settings->activeFocusItem();
            if (!key("Tab"))
                return false;
            return desktop::waitUntil([&] {
                QQuickItem *focus = settings->activeFocusItem();
                return focus && focus != before && focus != settings->contentItem() && focus->isVisible()
                       && focus->window() == settings;
            });
        };

        clickAt(more);
        QTRY_VERIFY(menuOpen());
        QVERIFY(key("Escape"));
        QTRY_VERIFY(!menuOpen());
        QVERIFY(settings->isVisible());
        QVERIFY(tabReachesAControl());

        clickAt(more);
        QTRY_VERIFY(menuOpen());
        QQuickItem *remove = row->findChild<QQuickItem *>(QStringLiteral("delete"));
        QVERIFY(remove);
        QTRY_VERIFY(remove->isVisible() && remove->window() == settings);
        clickAt(remove);
        QTRY_VERIFY(alert->property("opened").toBool());
        QVERIFY(!menuOpen());
        QVERIFY(key("Escape"));
        QTRY_VERIFY(!alert->property("visible").toBool());
        QVERIFY(settings->isVisible());
        QCOMPARE(findShown(root, QStringLiteral("ruleCount"))->property("text").toString(), QStringLiteral("1 rule"));
        QVERIFY(tabReachesAControl());
        settings->close();
    }
};

QB_DESKTOP_TEST(TestRulesDesktop)
#include "tst_rules_desktop.moc"
