#include "Desktop.h"
#include "TestSupport.h"

#include "AppDelegate.h"
#include "AppSettings.h"
#include "ClipboardItem.h"
#include "ModelContext.h"
#include "Panels.h"
#include "SettingsWindow.h"
#include "UserDefaults.h"

#include <QFile>
#include <QQuickItem>
#include <QTemporaryDir>

void qml_register_types_Quillbox_Settings();
void qml_register_types_Quillbox_SettingsKit();
void qml_register_types_Quillbox_Themes();
void qml_register_types_Quillbox_Rules();
void qml_register_types_Quillbox_History();
void qml_register_types_Quillbox_Pickers();

namespace {

void clickAt(QQuickItem *item)
{
    const QPoint p = item->mapToGlobal(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    desktop::xdotool({"mousemove", QString::number(p.x()), QString::number(p.y()), "click", "1"});
}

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
        qml_register_types_Quillbox_Settings();
        qml_register_types_Quillbox_SettingsKit();
        qml_register_types_Quillbox_Themes();
        qml_register_types_Quillbox_Rules();
        qml_register_types_Quillbox_History();
        qml_register_types_Quillbox_Pickers();
        QFile view(dir.filePath(QStringLiteral("History.qml")));
        QVERIFY(view.open(QIODevice::WriteOnly));
        view.write("import QtQuick\nRectangle { property QtObject host; implicitWidth: 400; implicitHeight: 300; color: \"gray\" }\n");
        view.close();
        UserDefaults::standard().set("hasCompletedOnboarding", true);
        delegate = std::make_unique<AppDelegate>();
        delegate->setView(AppDelegate::View::History, {QUrl::fromLocalFile(view.fileName()), {}});
        delegate->setView(AppDelegate::View::Settings, SettingsWindow::viewSpec(SettingsTab::rules));
        delegate->applicationDidFinishLaunching();
        QTRY_VERIFY(delegate->modalWindow() && delegate->modalWindow()->isVisible());
        delegate->closeModalWindow();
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
