#include "Desktop.h"
#include "HistoryDesktopTest.h"
#include "QuickItems.h"
#include "ScreenPixels.h"
#include "TestSupport.h"
#include "ThemeDesktopSupport.h"
#include "ViewModules.h"

#include "AppDelegate.h"
#include "AppSettings.h"
#include "CustomPalette.h"
#include "Panels.h"
#include "QBTokens.h"
#include "SettingsViewModel.h"
#include "SettingsWindow.h"
#include "ThemeFile.h"
#include "ThemeStore.h"
#include "UserDefaults.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QPixmap>
#include <QQuickItem>
#include <QScreen>
#include <QTemporaryDir>

namespace {

QQuickItem *find(QQuickWindow *window, const QString &name)
{
    if (QQuickItem *found = findItem(window->contentItem(), name))
        return found;
    // Popups and what loaders made hang off the window's objects.
    for (QObject *object : window->findChildren<QObject *>())
        if (auto *item = qobject_cast<QQuickItem *>(object); item && item->objectName() == name)
            return item;
    return nullptr;
}

void clickAt(QQuickItem *item) { clickOnScreen(item); }

// A point of the history window's own background: the toolbar between its
// left buttons and the search field.
constexpr QPoint kBackground{330, 26};

} // namespace

// The running program on a real desktop: a theme made in the settings
// window with the mouse and the keyboard, saved, and the real history window
// drawn in it; then Classic chosen again by its tile.
class TestThemeDesktop : public HistoryDesktopTest
{
    Q_OBJECT

    // Opens the history window with the main hotkey and reads its
    // background from the screen. (Left open beside the settings, it is
    // closed first: the hotkey would close it.)
    QColor shownBackground(const QString &name)
    {
        if (panel() && panel()->isVisible()) {
            delegate->closeModalWindow();
            if (!desktop::waitUntil([&] { return !panel()->isVisible(); }))
                return {};
        }
        if (!pressHotkey())
            return {};
        if (!desktop::waitUntil([&] { return panel() && panel()->isExposed() && panel()->isActive(); }))
            return {};
        QImage shot;
        QColor drawn;
        // The first frame after the show may still be on its way.
        desktop::waitUntil([&] {
            shot = onScreen(panel());
            const QColor now = shot.pixelColor(kBackground);
            // A grab of a window not yet drawn reads nothing: that is no colour.
            const bool settled = now.isValid() && now.alpha() == 255 && now == drawn;
            drawn = now;
            return settled;
        }, 10000);
        const QString file = QDir::temp().filePath(QStringLiteral("quillbox-theme-%1.png").arg(name));
        shot.save(file);
        qInfo("History window in %s: %s", qPrintable(name), qPrintable(file));
        return drawn;
    }
    // The settings window, opened by the history window's settings button.
    AppWindow *openSettings()
    {
        if (!panel() || !panel()->isVisible())
            return nullptr;
        QQuickItem *gear = findItem(root(), QStringLiteral("settingsButton"));
        if (!gear)
            return nullptr;
        clickOnScreen(gear);
        desktop::waitUntil([&] { return delegate->settingsWindow() && delegate->settingsWindow()->isExposed()
                                        && delegate->settingsWindow()->isActive(); });
        return delegate->settingsWindow();
    }

private Q_SLOTS:
    void initTestCase()
    {
        const QString launched = launchShown();
        QVERIFY2(launched.isEmpty(), qPrintable(launched));
        delegate->closeModalWindow();
        QTRY_VERIFY(!panel()->isVisible());
    }
    void cleanupTestCase() { terminateWithDefaults(); }

    void aNewThemeIsMadeSavedAndDrawn()
    {
        QCOMPARE(AppSettings::shared().appThemeID(), QStringLiteral("classic"));
        const bool dark = QBTokens::shared().dark();
        const QColor classic = shownBackground(QStringLiteral("classic"));
        QCOMPARE(classic, QBTokens::shared().win());

        AppWindow *settings = openSettings();
        QVERIFY(settings);
        QQuickItem *newTheme = nullptr;
        QTRY_VERIFY((newTheme = find(settings, QStringLiteral("newThemeButton"))));
        QTest::qWait(300);
        clickAt(newTheme);
        auto *vm = settings->view()->property("model").value<SettingsViewModel *>();
        QVERIFY(vm);
        QTRY_VERIFY(vm->themes()->sheet());
        QTRY_VERIFY(find(settings, QStringLiteral("tokenList")));

        // The editor: the window colour's cell of the look in force, then its hex field.
        QQuickItem *cell = nullptr;
        const QString cellName = dark ? QStringLiteral("cell-window-dark") : QStringLiteral("cell-window-light");
        QTRY_VERIFY((cell = find(settings, cellName)) && cell->isVisible());
        QTest::qWait(300);
        clickAt(cell);
        QQuickItem *hex = nullptr;
        QTRY_VERIFY((hex = find(settings, QStringLiteral("hexField"))) && hex->isVisible());
        QTest::qWait(300);
        clickAt(hex);
        desktop::xdotool({"key", "ctrl+a"});
        desktop::xdotool({"type", "#203040"});
        // Return applies the colour and closes the popover.
        desktop::xdotool({"key", "Return"});
        QTRY_VERIFY(!vm->themes()->sheet()->editor()->popover());

        // Ctrl+Enter saves: the theme is stored and becomes the app theme.
        desktop::xdotool({"key", "ctrl+Return"});
        QTRY_COMPARE(ThemeStore::shared().themes().size(), 1);
        const CustomTheme saved = ThemeStore::shared().themes().first();
        QCOMPARE(saved.name, QStringLiteral("Classic copy"));
        const ThemeColorPair window = saved.pair(ThemeToken::window);
        QCOMPARE(dark ? window.dark : window.light, 0x203040u);
        QTRY_COMPARE(AppSettings::shared().appThemeID(), saved.id);
        QVERIFY(QFile::exists(ThemeStore::directory() + u'/' + saved.id + ".json"));
        settings->close();
        QTRY_VERIFY(!settings->isVisible());

        // The history window is drawn in the saved theme.
        QCOMPARE(shownBackground(QStringLiteral("saved")), QColor(0x20, 0x30, 0x40));

        // Classic again, by its tile: the history window is drawn as before.
        settings = openSettings();
        QVERIFY(settings);
        QQuickItem *tile = nullptr;
        QTRY_VERIFY((tile = themeTile(settings->contentItem(), QStringLiteral("classic"))) && tile->isVisible());
        QTest::qWait(300);
        clickAt(tile);
        QTRY_COMPARE(AppSettings::shared().appThemeID(), QStringLiteral("classic"));
        settings->close();
        QTRY_VERIFY(!settings->isVisible());
        QCOMPARE(shownBackground(QStringLiteral("classic-again")), classic);
        delegate->closeModalWindow();
    }

    // "Import…" and "Export…" of the theme rows: the program's file panel
    // comes over the settings window; the imported theme is listed, and the
    // exported one is written as a JSON file.
    void themesAreImportedAndExportedThroughTheFilePanel()
    {
        QTemporaryDir outside;
        const QString themePath = outside.filePath(QStringLiteral("Ember.quillbox-theme.json"));
        {
            QFile file(themePath);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("{\"format\": \"quillbox-theme\", \"version\": 1, \"name\": \"Ember\", \"base\": "
                       "\"playful\", \"colors\": {\"accent\": {\"light\": \"#c04020\", \"dark\": \"#e06040\"}}}");
        }
        delegate->showSettingsWindow();
        AppWindow *settings = delegate->settingsWindow();
        QVERIFY(settings);
        QTRY_VERIFY(settings->isExposed() && settings->isActive());
        auto *vm = settings->view()->property("model").value<SettingsViewModel *>();
        QVERIFY(vm);
        QQuickItem *rows = nullptr;
        QTRY_VERIFY((rows = find(settings, QStringLiteral("customThemesRow"))));
        QQuickItem *importButton = findItem(rows, QStringLiteral("importButton"));
        QVERIFY(importButton);
        QTRY_VERIFY(importButton->isVisible() && importButton->width() > 0);

        clickAt(importButton);
        QFileDialog *panel = nullptr;
        QString shown = desktop::filepanel::comesOver(settings, &panel);
        QVERIFY2(shown.isEmpty(), qPrintable(shown));
        QVERIFY(panel->directory().exists());
        QCOMPARE(panel->labelText(QFileDialog::Accept), QStringLiteral("Import"));
        QVERIFY(desktop::filepanel::answer(themePath));
        QTRY_VERIFY(vm->themes()->sheet() && vm->themes()->sheet()->kind() == ThemeSheet::Kind::Imported);
        QQuickItem *done = nullptr;
        QTRY_VERIFY((done = find(settings, QStringLiteral("doneButton"))) && done->isVisible() && done->width() > 0);
        const QList<CustomTheme> stored = ThemeStore::shared().themes();
        const auto imported =
            std::find_if(stored.cbegin(), stored.cend(), [](const CustomTheme &t) { return t.name == u"Ember"; });
        QVERIFY(imported != stored.cend());
        const QString id = imported->id;
        QTRY_VERIFY(themeTile(settings->contentItem(), id) && themeTile(settings->contentItem(), id)->isVisible());
        clickAt(done);
        QTRY_VERIFY(!vm->themes()->sheet());
        QCOMPARE(AppSettings::shared().appThemeID(), QStringLiteral("classic"));

        // The theme in force, saved under a name typed without its suffix.
        QQuickItem *exportButton = findItem(rows, QStringLiteral("exportButton"));
        QVERIFY(exportButton);
        clickAt(exportButton);
        shown = desktop::filepanel::comesOver(settings, &panel);
        QVERIFY2(shown.isEmpty(), qPrintable(shown));
        QVERIFY(panel->directory().exists());
        QCOMPARE(panel->labelText(QFileDialog::Accept), QStringLiteral("Save"));
        QCOMPARE(QFileInfo(panel->selectedFiles().value(0)).fileName(), QStringLiteral("Classic.quillbox-theme.json"));
        QVERIFY(desktop::filepanel::answer(outside.filePath(QStringLiteral("mine"))));
        QTRY_VERIFY(QFile::exists(outside.filePath(QStringLiteral("mine.json"))));
        QFile written(outside.filePath(QStringLiteral("mine.json")));
        QVERIFY(written.open(QIODevice::ReadOnly));
        const auto parsed = ThemeParser::parse(written.readAll(), QStringLiteral("mine.json"));
        QCOMPARE(std::get<ThemeImportResult>(parsed).theme.name, QStringLiteral("Classic"));
        QVERIFY(vm->themes()->alertTitle().isEmpty());
        settings->close();
        QTRY_VERIFY(!settings->isVisible());
    }
};

QB_DESKTOP_TEST(TestThemeDesktop)
#include "tst_theme_desktop.moc"
