#include "../settings/SettingsDesktopSupport.h"
#include "TestSupport.h"

#include "AppSettings.h"
#include "ClipboardItem.h"
#include "ModelContext.h"

namespace {

using settingsdesktop::clickAt;

// The visible item of that name in the item tree below `root`.
QQuickItem *findVisible(QQuickItem *root, const QString &name)
{
    if (!root->isVisible())
        return nullptr;
    if (root->objectName() == name)
        return root;
    for (QQuickItem *child : root->childItems())
        if (QQuickItem *found = findVisible(child, name))
            return found;
    return nullptr;
}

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
        QTRY_VERIFY((add = findVisible(root, QStringLiteral("addPasswordRule"))));
        QQuickItem *count = findVisible(root, QStringLiteral("ruleCount"));
        QVERIFY(count);
        QCOMPARE(count->property("text").toString(), QStringLiteral("No rules"));

        clickAt(add);
        QTRY_COMPARE(count->property("text").toString(), QStringLiteral("1 rule"));
        QQuickItem *row = nullptr;
        QTRY_VERIFY((row = findVisible(root, QStringLiteral("rule0"))));
        QCOMPARE(row->property("name").toString(), QStringLiteral("Passwords"));
        QTRY_VERIFY(!findVisible(root, QStringLiteral("emptyState")));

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
        QTRY_VERIFY((counted = findVisible(row, QStringLiteral("count"))) && counted->property("text").toString() == u"1");
        settings->close();
    }
};

QB_DESKTOP_TEST(TestRulesDesktop)
#include "tst_rules_desktop.moc"
