#include "Desktop.h"
#include "TestSupport.h"
#include "ViewModules.h"

#include "AppDelegate.h"
#include "AppSettings.h"
#include "CustomPalette.h"
#include "Panels.h"
#include "QBTokens.h"
#include "SettingsViewModel.h"
#include "SettingsWindow.h"
#include "ThemeStore.h"
#include "UserDefaults.h"

#include <QDir>
#include <QScreen>
#include <QFile>
#include <QImage>
#include <QQuickItem>
#include <QTemporaryDir>

namespace {

// Searches the window's visual tree, popups included.
QQuickItem *findIn(QQuickItem *item, const QString &name)
{
    if (item->objectName() == name)
        return item;
    for (QQuickItem *child : item->childItems())
        if (QQuickItem *found = findIn(child, name))
            return found;
    return nullptr;
}

QQuickItem *find(QQuickWindow *window, const QString &name)
{
    if (QQuickItem *found = findIn(window->contentItem(), name))
        return found;
    // Popups and what loaders made hang off the window's objects.
    for (QObject *object : window->findChildren<QObject *>())
        if (auto *item = qobject_cast<QQuickItem *>(object); item && item->objectName() == name)
            return item;
    return nullptr;
}

void clickAt(QQuickItem *item)
{
    const QPoint p = item->mapToGlobal(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    desktop::xdotool({"mousemove", QString::number(p.x()), QString::number(p.y()), "click", "1"});
}

} // namespace

// The running program on a real desktop: a theme made in the settings
// window with the mouse and the keyboard, saved, and the history window
// drawn in it.
class TestThemeDesktop : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    std::unique_ptr<AppDelegate> delegate;

private Q_SLOTS:
    void initTestCase()
    {
        testsupport::registerViewModules();
        // A history window that shows its window colour.
        QFile view(dir.filePath(QStringLiteral("History.qml")));
        QVERIFY(view.open(QIODevice::WriteOnly));
        view.write("import QtQuick\nimport Quillbox.Design\n"
                   "Rectangle { property QtObject host; implicitWidth: 400; implicitHeight: 300; color: QB.win }\n");
        view.close();
        UserDefaults::standard().set("hasCompletedOnboarding", true);
        delegate = std::make_unique<AppDelegate>();
        delegate->setView(AppDelegate::View::History, {QUrl::fromLocalFile(view.fileName()), {}});
        delegate->setView(AppDelegate::View::Settings, SettingsWindow::viewSpec());
        delegate->applicationDidFinishLaunching();
        QTRY_VERIFY(delegate->modalWindow() && delegate->modalWindow()->isVisible());
        delegate->closeModalWindow();
    }
    void cleanupTestCase()
    {
        AppSettings::shared().reset();
        delegate->applicationWillTerminate();
        delegate.reset();
    }

    void aNewThemeIsMadeSavedAndDrawn()
    {
        QCOMPARE(AppSettings::shared().appThemeID(), QStringLiteral("classic"));
        delegate->showSettingsWindow();
        AppWindow *settings = delegate->settingsWindow();
        QVERIFY(settings);
        QTRY_VERIFY(settings->isExposed() && settings->isActive());
        QQuickItem *newTheme = nullptr;
        QTRY_VERIFY((newTheme = find(settings, QStringLiteral("newThemeButton"))));
        QTest::qWait(300);
        clickAt(newTheme);
        auto *vm = settings->view()->property("model").value<SettingsViewModel *>();
        QVERIFY(vm);
        QTRY_VERIFY(vm->themes()->sheet());
        QTRY_VERIFY(find(settings, QStringLiteral("tokenList")));

        // The editor: the window colour's light cell, then its hex field.
        QQuickItem *cell = nullptr;
        QTRY_VERIFY((cell = find(settings, QStringLiteral("cell-window-light"))) && cell->isVisible());
        QTest::qWait(300);
        clickAt(cell);
        QQuickItem *hex = nullptr;
        QTRY_VERIFY((hex = find(settings, QStringLiteral("hexField"))) && hex->isVisible());
        QTest::qWait(300);
        clickAt(hex);
        desktop::xdotool({"key", "ctrl+a"});
        desktop::xdotool({"type", "#203040"});
        desktop::xdotool({"key", "Return"});
        QTRY_COMPARE(hex->property("text").toString(), QStringLiteral("#203040"));

        // Ctrl+Enter saves: the theme is stored and becomes the app theme.
        desktop::xdotool({"key", "Escape"});  // closes the popover first
        QTest::qWait(200);
        desktop::xdotool({"key", "ctrl+Return"});
        QTRY_COMPARE(ThemeStore::shared().themes().size(), 1);
        const CustomTheme saved = ThemeStore::shared().themes().first();
        QCOMPARE(saved.name, QStringLiteral("Classic copy"));
        QCOMPARE(saved.pair(ThemeToken::window).light, 0x203040u);
        QTRY_COMPARE(AppSettings::shared().appThemeID(), saved.id);
        QVERIFY(QFile::exists(ThemeStore::directory() + u'/' + saved.id + ".json"));
        settings->close();

        // The history window is drawn in the saved theme.
        delegate->showModalWindow();
        FloatingPanel *history = delegate->modalWindow();
        QTRY_VERIFY(history->isExposed());
        const QColor expected = QBCustomPalette::active()->win.resolve(QBTokens::shared().dark());
        QImage shot;
        QTRY_VERIFY((shot = history->grabWindow(), shot.pixelColor(shot.width() / 2, shot.height() / 2) == expected));
        const QString file = QDir::temp().filePath(QStringLiteral("quillbox-theme-history.png"));
        shot.save(file);
        qInfo("History window in the saved theme: %s", qPrintable(file));
        delegate->closeModalWindow();
    }
};

QB_DESKTOP_TEST(TestThemeDesktop)
#include "tst_theme_desktop.moc"
