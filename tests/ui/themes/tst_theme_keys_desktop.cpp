#include "Desktop.h"
#include "FocusKeys.h"
#include "QuickItems.h"
#include "SettingsDesktopSupport.h"
#include "TabWalk.h"
#include "ShownTexts.h"
#include "TestSupport.h"
#include "ThemeDesktopSupport.h"

#include "AppSettings.h"
#include "Appearance.h"
#include "ThemeActions.h"
#include "ThemeModel.h"
#include "SettingsViewModel.h"
#include "ThemeSettingsModel.h"
#include "ThemeStore.h"

#include <QAccessible>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

namespace {

using focuskeys::key;

QString accessibleName(QQuickItem *item)
{
    QAccessibleInterface *iface = item ? QAccessible::queryAccessibleInterface(item) : nullptr;
    return iface ? iface->text(QAccessible::Name) : QString();
}

} // namespace

// The theme rows of the settings window and their sheets, from the keyboard
// alone: a sheet takes the keys and keeps them until it closes, every colour
// of the editor is edited from its cell, and the confirmation a tile's menu
// opens holds the keys.
class TestThemeKeysDesktop : public SettingsDesktopTest
{
    Q_OBJECT

    QString customId;

    bool tabToTile(const QString &id)
    {
        return tabUntil([&] {
            QQuickItem *tile = themeTile(settings->contentItem(), id);
            return tile && focused() == tile;
        });
    }

private Q_SLOTS:
    void initTestCase()
    {
        CustomTheme ocean = ThemeStore::shared().newDraft(CustomTheme::builtIn(AppTheme::classic));
        ocean.name = QStringLiteral("Ocean");
        const std::optional<CustomTheme> stored = ThemeStore::shared().save(ocean);
        QVERIFY(stored);
        customId = stored->id;
        launch();
    }
    void cleanupTestCase()
    {
        Appearance::setApplicationAppearance(Appearance::Choice::system);
        terminate();
    }
    void init()
    {
        delegate->showSettingsPage(QStringLiteral("general"));
        settings = delegate->settingsWindow();
        QVERIFY(settings);
        QTRY_VERIFY_WITH_TIMEOUT(settings->isExposed() && settings->isActive(), desktop::kWaitMs);
        QTRY_VERIFY(themeTile(settings->contentItem(), customId));
        QTRY_VERIFY(focused());
    }
    void cleanup()
    {
        if (model() && model()->themes()->sheet())
            model()->themes()->closeSheet();
        settings->close();
        QTRY_VERIFY(!settings->isVisible());
        Appearance::setApplicationAppearance(Appearance::Choice::system);
        // Only the custom theme, as a test that failed half-way may leave
        // others, or none.
        AppSettings::shared().setAppThemeID(QStringLiteral("classic"));
        for (const CustomTheme &theme : QList<CustomTheme>(ThemeStore::shared().themes()))
            if (theme.id != customId)
                ThemeStore::shared().deleteTheme(theme);
        if (!ThemeStore::shared().theme(customId)) {
            CustomTheme ocean = ThemeStore::shared().newDraft(CustomTheme::builtIn(AppTheme::classic));
            ocean.name = QStringLiteral("Ocean");
            const std::optional<CustomTheme> stored = ThemeStore::shared().save(ocean);
            QVERIFY(stored);
            customId = stored->id;
        }
    }

    // "New theme…" from the keys: the editor takes the focus on its name
    // field and keeps it; the keys reach nothing behind it (the Theme
    // segment keeps Dark); Escape closes it and the focus is back on the
    // button.
    void theEditorTakesAndHoldsTheKeys()
    {
        QVERIFY(tabTo(QStringLiteral("appearance")));
        QVERIFY(key(QStringLiteral("Right")));
        QVERIFY(key(QStringLiteral("Right")));
        QTRY_COMPARE(model()->appearanceChoice(), QStringLiteral("dark"));

        QVERIFY(tabTo(QStringLiteral("newThemeButton")));
        QVERIFY(key(QStringLiteral("space")));
        QTRY_VERIFY(model()->themes()->sheet());
        QTRY_VERIFY(focusIn(named(QStringLiteral("nameField"))));

        QString walked = tabwalk::walk(settings);
        QVERIFY2(walked.isEmpty(), qPrintable(walked));
        QVERIFY(key(QStringLiteral("Left")));
        QVERIFY(key(QStringLiteral("Left")));
        QCOMPARE(model()->appearanceChoice(), QStringLiteral("dark"));

        QVERIFY(key(QStringLiteral("Escape")));
        QTRY_VERIFY(!model()->themes()->sheet());
        QTRY_VERIFY(focusIn(named(QStringLiteral("newThemeButton"))));
        QVERIFY(focuskeys::ringShown(focused()));
        QCOMPARE(ThemeStore::shared().themes().size(), 1);
    }

    // A colour edited by keys: Tab reaches the cell (named by its colour),
    // Space opens its popover on the hex field, the typed colour is the
    // cell's, Tab goes round the popover's controls, Escape closes it with
    // the focus back on the cell; Ctrl+Return saves the theme.
    void aColourIsEditedByKeys()
    {
        QVERIFY(tabTo(QStringLiteral("newThemeButton")));
        QVERIFY(key(QStringLiteral("space")));
        QTRY_VERIFY(focusIn(named(QStringLiteral("nameField"))));

        QQuickItem *cell = nullptr;
        QTRY_VERIFY((cell = named(QStringLiteral("cell-text-dark"))));
        QVERIFY(cell && tabTo(cell));
        QVERIFY2(accessibleName(cell).startsWith(QStringLiteral("Primary · Dark, #")), qPrintable(accessibleName(cell)));
        QVERIFY(focuskeys::ringShown(focused()));
        QVERIFY(key(QStringLiteral("space")));
        QQuickItem *hex = nullptr;
        QTRY_VERIFY((hex = named(QStringLiteral("hexField"))) && hex->hasActiveFocus());
        // The popover has its size (it is placed by it: above the cell where
        // the room below is short) and is whole in the window.
        QQuickItem *popover = hex;
        while (popover && !popover->inherits("QQuickPopupItem"))
            popover = popover->parentItem();
        QVERIFY(popover);
        QVERIFY2(popover->width() > 0 && popover->height() > 0,
                 qPrintable(QStringLiteral("popover %1x%2").arg(popover->width()).arg(popover->height())));
        const QRectF field = hex->mapRectToScene(QRectF(0, 0, hex->width(), hex->height()));
        QVERIFY2(QRectF(0, 0, settings->width(), settings->height()).contains(field),
                 qPrintable(QStringLiteral("hex field at %1,%2 in a window %3x%4")
                                .arg(field.x()).arg(field.y()).arg(settings->width()).arg(settings->height())));
        QVERIFY(key(QStringLiteral("ctrl+a")));
        QVERIFY(desktop::xdotool({"type", "#123456"}).exitCode == 0);
        QTRY_VERIFY(accessibleName(cell).endsWith(QStringLiteral("#123456")));

        // The popover's own controls, and nothing of the editor behind it.
        QList<QQuickItem *> stops;
        const QString walked = tabwalk::walk(settings, &stops);
        QVERIFY2(walked.isEmpty(), qPrintable(walked));
        QStringList kinds;
        for (QQuickItem *stop : stops)
            kinds << stop->objectName();
        for (const char *part : {"closeButton", "saturationBrightness", "hueSlider", "hexField"})
            QVERIFY2(kinds.contains(QLatin1String(part)), qPrintable(kinds.join(u' ')));

        // The arrows move the hue.
        QVERIFY(tabTo(QStringLiteral("hueSlider")));
        const QString before = accessibleName(cell);
        QVERIFY(key(QStringLiteral("shift+Right")));
        QTRY_VERIFY(accessibleName(cell) != before);

        QVERIFY(key(QStringLiteral("Escape")));
        QTRY_VERIFY(!named(QStringLiteral("hexField")) || !named(QStringLiteral("hexField"))->isVisible());
        QTRY_COMPARE(focused(), cell);
        QVERIFY(model()->themes()->sheet());

        QVERIFY(key(QStringLiteral("ctrl+Return")));
        QTRY_COMPARE(ThemeStore::shared().themes().size(), 2);
        QTRY_VERIFY(!model()->themes()->sheet());
        for (const CustomTheme &theme : ThemeStore::shared().themes())
            if (theme.id != customId)
                ThemeStore::shared().deleteTheme(theme);
        QTRY_COMPARE(ThemeStore::shared().themes().size(), 1);
        AppSettings::shared().setAppThemeID(QStringLiteral("classic"));
    }

    // The import error sheet: the focus starts on OK, Tab reaches "Choose
    // File…", Return presses the focused button.
    void theImportErrorSheetTakesTheKeys()
    {
        const QString path = dir.filePath(QStringLiteral("broken.quillbox-theme.json"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a theme");
        file.close();

        QVERIFY(tabTo(QStringLiteral("importButton")));
        QVERIFY(key(QStringLiteral("space")));
        QVERIFY(desktop::filepanel::answer(path));
        QTRY_VERIFY(model()->themes()->sheet());
        QTRY_VERIFY(focusIn(named(QStringLiteral("okButton"))));
        const QString walked = tabwalk::walk(settings);
        QVERIFY2(walked.isEmpty(), qPrintable(walked));
        QVERIFY(tabTo(QStringLiteral("chooseFileButton")));
        QVERIFY(key(QStringLiteral("Return")));
        // Escape once the panel has the keys, as a user sees it in front.
        const QString over = desktop::filepanel::comesOver(settings);
        QVERIFY2(over.isEmpty(), qPrintable(over));
        QVERIFY(key(QStringLiteral("Escape")));
        QTRY_VERIFY(!desktop::filepanel::shown());
        QTRY_VERIFY(!model()->themes()->sheet());
        // The keys are back on the page, on the button that began it, ringed.
        QTRY_VERIFY(settings->isActive());
        QTRY_VERIFY(focusIn(named(QStringLiteral("importButton"))));
        QTRY_VERIFY(focuskeys::ringShown(focused()));
    }

    // The file panel of "Import…" answered with Escape: the keys are back on
    // the button, ringed, and Space opens the panel again.
    void theRingIsBackWhenTheFilePanelCloses()
    {
        QVERIFY(tabTo(QStringLiteral("importButton")));
        QVERIFY(key(QStringLiteral("space")));
        const QString over = desktop::filepanel::comesOver(settings);
        QVERIFY2(over.isEmpty(), qPrintable(over));
        QVERIFY(key(QStringLiteral("Escape")));
        QTRY_VERIFY(!desktop::filepanel::shown());
        QTRY_VERIFY(settings->isActive());
        QTRY_VERIFY(focusIn(named(QStringLiteral("importButton"))));
        QTRY_VERIFY(focuskeys::ringShown(focused()));
        QVERIFY(key(QStringLiteral("space")));
        const QString again = desktop::filepanel::comesOver(settings);
        QVERIFY2(again.isEmpty(), qPrintable(again));
        QVERIFY(key(QStringLiteral("Escape")));
        QTRY_VERIFY(!desktop::filepanel::shown());
    }

    // Another program's window takes the keys and the user comes back
    // (Alt+Tab): the control that had the keys shows its ring again, and
    // so after the file panel too.
    void theRingIsBackFromAnotherWindow()
    {
        desktop::Fixture other({QStringLiteral("Notes Beside"), QStringLiteral("qbnotes"), {}});
        QVERIFY(other.started());
        const auto toOther = [&] {
            return desktop::waitUntil([&] { return other.activate(); })
                && desktop::waitUntil([&] { return QGuiApplication::focusWindow() != settings; });
        };
        const auto backToSettings = [&] {
            return desktop::xdotool({"windowactivate", QString::number(settings->winId())}).exitCode == 0
                && desktop::waitUntil([&] {
                       return QGuiApplication::focusWindow() == settings
                           && desktop::activeWindow() == quint64(settings->winId());
                   });
        };
        QVERIFY(toOther());
        QVERIFY(backToSettings());
        QVERIFY(tabTo(QStringLiteral("importButton")));
        QVERIFY(focuskeys::ringShown(focused()));
        QVERIFY(toOther());
        QVERIFY(backToSettings());
        QTRY_VERIFY(focusIn(named(QStringLiteral("importButton"))));
        QTRY_VERIFY(focuskeys::ringShown(focused()));

        QVERIFY(key(QStringLiteral("space")));
        const QString over = desktop::filepanel::comesOver(settings);
        QVERIFY2(over.isEmpty(), qPrintable(over));
        QVERIFY(key(QStringLiteral("Escape")));
        QTRY_VERIFY(!desktop::filepanel::shown());
        QTRY_VERIFY(focusIn(named(QStringLiteral("importButton"))));
        QTRY_VERIFY(focuskeys::ringShown(focused()));
    }

    // "Delete…" from a tile's menu (opened by the Menu key or Shift+F10):
    // the confirmation takes and holds the keys; Escape answers it, nothing
    // is deleted, and the keys are on the tile again (Space chooses it, no
    // editor opens).
    void theDeleteConfirmationHoldsTheKeys_data()
    {
        QTest::addColumn<QString>("menuKey");
        QTest::newRow("Menu") << QStringLiteral("Menu");
        QTest::newRow("Shift+F10") << QStringLiteral("shift+F10");
    }
    void theDeleteConfirmationHoldsTheKeys()
    {
        QFETCH(QString, menuKey);
        QQuickItem *tile = themeTile(settings->contentItem(), customId);
        QVERIFY(tabToTile(customId));
        QVERIFY(key(menuKey));
        QObject *menu = tile->findChild<QObject *>(QStringLiteral("actionsMenu"));
        QVERIFY(menu);
        QTRY_VERIFY(menu->property("opened").toBool());
        // Opened on its first entry; Up goes round to "Delete…", the last.
        QTRY_VERIFY(focused()->property("highlighted").toBool());
        QVERIFY(key(QStringLiteral("Up")));
        QTRY_COMPARE(focused()->property("text").toString(), QStringLiteral("Delete…"));
        QVERIFY(key(QStringLiteral("Return")));
        QObject *alert = settings->view()->findChild<QObject *>(QStringLiteral("deleteAlert"));
        QVERIFY(alert);
        QTRY_VERIFY(alert->property("opened").toBool());
        QTRY_VERIFY(!menu->property("visible").toBool());
        QTRY_COMPARE(focused()->objectName(), QStringLiteral("cancelButton"));

        const QString walked = tabwalk::walk(settings);
        QVERIFY2(walked.isEmpty(), qPrintable(walked));
        QVERIFY(key(QStringLiteral("Escape")));
        QTRY_VERIFY(!alert->property("visible").toBool());
        QCOMPARE(ThemeStore::shared().themes().size(), 1);
        QTRY_COMPARE(focused(), tile);
        QVERIFY(focuskeys::ringShown(focused()));
        QVERIFY(key(QStringLiteral("space")));
        QTRY_COMPARE(AppSettings::shared().appThemeID(), customId);
        QVERIFY(!model()->themes()->sheet());
        AppSettings::shared().setAppThemeID(QStringLiteral("classic"));
    }

    // The editor's picture of the history window is this desktop's: a Linux
    // browser as the source app, the window's own close mark, and no other
    // platform's app names or words.
    void thePreviewReadsAsThisDesktop()
    {
        QVERIFY(tabTo(QStringLiteral("newThemeButton")));
        QVERIFY(key(QStringLiteral("space")));
        QTRY_VERIFY(model()->themes()->sheet());
        QQuickItem *preview = nullptr;
        QTRY_VERIFY((preview = named(QStringLiteral("miniHistory"))) && preview->isVisible());
        const QStringList texts = shownTexts(preview);
        QVERIFY2(texts.contains(QStringLiteral("Firefox")), qPrintable(texts.join(u'|')));
        for (const char *word : {"Safari", "Finder", "Xcode", "TextEdit", "iCloud", "menu bar", "Menu Bar"})
            QVERIFY2(!texts.join(u'|').contains(QLatin1String(word)), qPrintable(texts.join(u'|')));
        QQuickItem *close = findItem(preview, QStringLiteral("closeMark"));
        QVERIFY(close && close->isVisible());
        QVERIFY(key(QStringLiteral("Escape")));
        QTRY_VERIFY(!model()->themes()->sheet());
    }

    // Ctrl+Enter in the editor saves the theme and makes it the app theme:
    // the keys are on its tile, ringed, and Tab goes on from there.
    void savingPutsTheKeysOnTheSavedTile()
    {
        QVERIFY(tabTo(QStringLiteral("newThemeButton")));
        QVERIFY(key(QStringLiteral("space")));
        QTRY_VERIFY(focusIn(named(QStringLiteral("nameField"))));
        QVERIFY(key(QStringLiteral("ctrl+Return")));
        QTRY_COMPARE(ThemeStore::shared().themes().size(), 2);
        QString saved;
        for (const CustomTheme &theme : ThemeStore::shared().themes())
            if (theme.id != customId)
                saved = theme.id;
        QTRY_COMPARE(AppSettings::shared().appThemeID(), saved);
        QTRY_VERIFY(focused() && focused() == themeTile(settings->contentItem(), saved));
        QVERIFY(focuskeys::ringShown(focused()));
        QVERIFY(key(QStringLiteral("Tab")));
        QTRY_VERIFY(focused() && focused() != themeTile(settings->contentItem(), saved));
        QVERIFY(!focusIn(named(QStringLiteral("search"))));
        QVERIFY(ThemeStore::shared().deleteTheme(*ThemeStore::shared().theme(saved)));
        AppSettings::shared().setAppThemeID(QStringLiteral("classic"));
    }

    // "Use now" (Ctrl+Enter) on an imported theme: the keys are on its tile.
    void useNowPutsTheKeysOnTheUsedTile()
    {
        CustomTheme coral = ThemeStore::shared().newDraft(CustomTheme::builtIn(AppTheme::playful));
        coral.name = QStringLiteral("Coral");
        const QString path = dir.filePath(QStringLiteral("coral.quillbox-theme.json"));
        QVERIFY(ThemeActions::exportTheme(coral, path));

        QVERIFY(tabTo(QStringLiteral("importButton")));
        QVERIFY(key(QStringLiteral("space")));
        QVERIFY(desktop::filepanel::answer(path));
        QTRY_VERIFY(named(QStringLiteral("useNowButton")));
        QTRY_COMPARE(ThemeStore::shared().themes().size(), 2);
        QVERIFY(key(QStringLiteral("ctrl+Return")));
        QString used;
        for (const CustomTheme &theme : ThemeStore::shared().themes())
            if (theme.id != customId)
                used = theme.id;
        QTRY_COMPARE(AppSettings::shared().appThemeID(), used);
        QTRY_VERIFY(focused() && focused() == themeTile(settings->contentItem(), used));
        QVERIFY(focuskeys::ringShown(focused()));
        QVERIFY(ThemeStore::shared().deleteTheme(*ThemeStore::shared().theme(used)));
        AppSettings::shared().setAppThemeID(QStringLiteral("classic"));
    }

    // A theme deleted from its tile's menu: the keys go to the tile after
    // it, else to the one before it.
    void deletingPutsTheKeysOnTheNeighbour()
    {
        CustomTheme zephyr = ThemeStore::shared().newDraft(CustomTheme::builtIn(AppTheme::classic));
        zephyr.name = QStringLiteral("Zephyr");
        const std::optional<CustomTheme> stored = ThemeStore::shared().save(zephyr);
        QVERIFY(stored);
        QTRY_VERIFY(themeTile(settings->contentItem(), stored->id));
        const auto deleteByKeys = [&](const QString &id) {
            QVERIFY(tabToTile(id));
            QVERIFY(key(QStringLiteral("Menu")));
            QVERIFY(focuskeys::downTo(settings, QStringLiteral("Delete…")));
            QVERIFY(key(QStringLiteral("Return")));
            QTRY_COMPARE(focused()->objectName(), QStringLiteral("cancelButton"));
            QVERIFY(key(QStringLiteral("Tab")));
            QTRY_COMPARE(focused()->objectName(), QStringLiteral("confirmButton"));
            QVERIFY(key(QStringLiteral("space")));
            QTRY_VERIFY(!ThemeStore::shared().theme(id));
        };
        // Ocean, then Zephyr: Ocean's neighbour is Zephyr, Zephyr's the built-in Playful.
        deleteByKeys(customId);
        QTRY_VERIFY(focused() && focused() == themeTile(settings->contentItem(), stored->id));
        QVERIFY(focuskeys::ringShown(focused()));
        deleteByKeys(stored->id);
        QTRY_VERIFY(focused() && focused() == themeTile(settings->contentItem(), QStringLiteral("playful")));
        QVERIFY(focuskeys::ringShown(focused()));
    }

    // Return in the colour popover's hex field applies the colour and closes
    // the popover, with the keys back on the cell; a bad code stays open.
    void returnInTheHexFieldAppliesAndCloses()
    {
        QVERIFY(tabTo(QStringLiteral("newThemeButton")));
        QVERIFY(key(QStringLiteral("space")));
        QTRY_VERIFY(focusIn(named(QStringLiteral("nameField"))));
        QQuickItem *cell = nullptr;
        QTRY_VERIFY((cell = named(QStringLiteral("cell-text-dark"))));
        QVERIFY(tabTo(cell));
        QVERIFY(key(QStringLiteral("space")));
        QQuickItem *hex = nullptr;
        QTRY_VERIFY((hex = named(QStringLiteral("hexField"))) && hex->hasActiveFocus());
        QVERIFY(key(QStringLiteral("ctrl+a")));
        QVERIFY(desktop::xdotool({"type", "#12345"}).exitCode == 0);
        QVERIFY(key(QStringLiteral("Return")));
        QTRY_VERIFY(named(QStringLiteral("hexError")) && named(QStringLiteral("hexError"))->isVisible());
        QVERIFY(hex->isVisible() && hex->hasActiveFocus());
        QVERIFY(desktop::xdotool({"type", "6"}).exitCode == 0);
        QVERIFY(key(QStringLiteral("Return")));
        QTRY_VERIFY(!named(QStringLiteral("hexField")) || !named(QStringLiteral("hexField"))->isVisible());
        QVERIFY2(accessibleName(cell).endsWith(QStringLiteral("#123456")), qPrintable(accessibleName(cell)));
        QTRY_COMPARE(focused(), cell);
        QVERIFY(model()->themes()->sheet());
        QVERIFY(key(QStringLiteral("Escape")));
        QTRY_VERIFY(!model()->themes()->sheet());
    }

    // "Duplicate" from a tile's menu adds the copy and leaves the keys on
    // the tile it was chosen on, ringed.
    void duplicateKeepsTheKeysOnTheTile()
    {
        QVERIFY(tabToTile(customId));
        QVERIFY(key(QStringLiteral("Menu")));
        QObject *menu = themeTile(settings->contentItem(), customId)->findChild<QObject *>(QStringLiteral("actionsMenu"));
        QVERIFY(menu);
        QTRY_VERIFY(menu->property("opened").toBool());
        QVERIFY(focuskeys::downTo(settings, QStringLiteral("Duplicate")));
        QVERIFY(key(QStringLiteral("Return")));
        QTRY_COMPARE(ThemeStore::shared().themes().size(), 2);
        QTRY_VERIFY(focused() && focused() == themeTile(settings->contentItem(), customId));
        QVERIFY(focuskeys::ringShown(focused()));
        const QList<CustomTheme> themes = ThemeStore::shared().themes();
        for (const CustomTheme &theme : themes)
            if (theme.id != customId)
                QVERIFY(ThemeStore::shared().deleteTheme(theme));
        QTRY_COMPARE(ThemeStore::shared().themes().size(), 1);
    }
};

QB_DESKTOP_TEST(TestThemeKeysDesktop)
#include "tst_theme_keys_desktop.moc"
