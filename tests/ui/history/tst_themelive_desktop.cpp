#include "Desktop.h"
#include "HistoryDesktopTest.h"
#include "QuickItems.h"
#include "ScreenPixels.h"
#include "TestSupport.h"
#include "ThemeDesktopSupport.h"

#include "Appearance.h"
#include "AppSettings.h"
#include "MainWindowViewModel.h"
#include "QBContentKind.h"
#include "QBFonts.h"
#include "QBTokens.h"
#include "ThemeActions.h"
#include "ThemeStore.h"

#include <QImage>
#include <QQuickItem>

namespace {

// The fill of a content kind's tile in the theme in force, drawn light or dark.
QColor kindFill(const QString &kind, bool dark)
{
    return QBContentKind::fromRawValue(kind).value_or(QBContentKind::text).bg().resolve(dark);
}

QString describe(const QColor &c) { return c.name(QColor::HexArgb); }

// What a row's type tile shows: its kind, its fill, the pixel drawn at the
// middle of its top edge (clear of the symbol) and the one beside the tile.
struct TileSeen {
    QString kind;
    QColor fill;
    QColor drawn;
    QColor beside;
};

} // namespace

// The running program on a real desktop with the history window open and
// clips in it: the theme and the light or dark look are switched in the
// settings window, and the open history window follows at once, its fonts
// and the colours of its type tiles and badge as drawn; a history window
// rebuilt by a theme change while hidden lists its clips when it opens.
class TestThemeLiveDesktop : public HistoryDesktopTest
{
    Q_OBJECT

    // Opens the history window with the main hotkey, focused and drawn.
    bool openHistory()
    {
        if (panel() && panel()->isVisible())
            return true;
        if (!pressHotkey())
            return false;
        return desktop::waitUntil([&] { return panel() && panel()->isExposed() && panel()->isActive() && window(); });
    }
    void closeHistory()
    {
        delegate->closeModalWindow();
        QTRY_VERIFY(!panel()->isVisible());
    }

    // The settings window, opened by the history window's settings button.
    AppWindow *openSettings()
    {
        if (AppWindow *settings = delegate->settingsWindow(); settings && settings->isVisible())
            return settings;
        QQuickItem *gear = shown(QStringLiteral("settingsButton"));
        if (!gear)
            return nullptr;
        clickOnScreen(gear);
        desktop::waitUntil([&] { return delegate->settingsWindow() && delegate->settingsWindow()->isExposed()
                                        && delegate->settingsWindow()->isActive(); });
        return delegate->settingsWindow();
    }
    void closeSettings()
    {
        if (AppWindow *settings = delegate->settingsWindow(); settings && settings->isVisible()) {
            settings->close();
            QTRY_VERIFY(!settings->isVisible());
        }
    }

    // The type tiles of the rows on screen, read from the window's items and
    // from a grab of what the X server shows.
    QList<TileSeen> tiles()
    {
        QList<TileSeen> seen;
        const QImage shot = onScreen(panel());
        for (int i = 0; QQuickItem *row = findItem(root(), QStringLiteral("row%1").arg(i)); ++i) {
            QQuickItem *tile = findItem(row, QStringLiteral("typeTile"));
            if (!row->isVisible() || !tile || !tile->isVisible())
                continue;
            const qreal ratio = panel()->devicePixelRatio();
            const QPoint at = tile->mapToScene(QPointF(tile->width() / 2, 2)).toPoint() * ratio;
            const QPoint beside = tile->mapToScene(QPointF(-3, tile->height() / 2)).toPoint() * ratio;
            seen.append({tile->property("kind").toString(), tile->property("color").value<QColor>(),
                         shot.pixelColor(at), shot.pixelColor(beside)});
        }
        return seen;
    }
    // Every tile on screen is filled with its kind's colour of the look in
    // force, and drawn so: a message naming the first that is not, else empty.
    QString tilesFollow(bool dark)
    {
        const QList<TileSeen> seen = tiles();
        if (seen.isEmpty()) {
            QQuickItem *list = findItem(root(), QStringLiteral("list"));
            return QStringLiteral("no type tile on screen: page %1, all %2, list %3 visible %4, pane %5, shown %6")
                .arg(window()->visibleItems()->count()).arg(window()->history()->allCount())
                .arg(list ? list->property("count").toInt() : -1).arg(list ? list->isVisible() : false)
                .arg(int(window()->mainPane())).arg(root()->property("shown").toBool());
        }
        for (const TileSeen &t : seen) {
            const QColor want = kindFill(t.kind, dark);
            if (t.fill != want || !nearColor(t.drawn, over(want, t.beside), 2))
                return QStringLiteral("%1 tile: fill %2, drawn %3, wanted %4")
                    .arg(t.kind, describe(t.fill), describe(t.drawn), describe(want));
        }
        return {};
    }
    QString waitForTiles(bool dark)
    {
        QString why;
        desktop::waitUntil([&] { return (why = tilesFollow(dark)).isEmpty(); }, 5000);
        return why;
    }
    static QString uiFamily(bool playful)
    {
        return (playful ? QBFonts::fredoka(13, QFont::DemiBold) : QBFonts::system(13, QFont::DemiBold)).family();
    }
    QFont listTitleFont() const
    {
        QQuickItem *title = findItem(root(), QStringLiteral("listTitle"));
        return title ? title->property("font").value<QFont>() : QFont();
    }

private Q_SLOTS:
    void initTestCase()
    {
        const QString launched = launchFocused();
        QVERIFY2(launched.isEmpty(), qPrintable(launched));
        QCOMPARE(AppSettings::shared().appThemeID(), QStringLiteral("classic"));
        // Clips of three kinds, each drawn on its type tile.
        copyToTop("Plain words to keep");
        copyToTop("https://example.com/guide");
        copyToTop("int main() {\n    return 0;\n}\n");
        QTRY_VERIFY(tiles().size() >= 2);
    }
    void cleanupTestCase() { terminateWithDefaults(); }

    // A theme chosen while the history window is open (as a tile does it):
    // when the theme key changes, the window rebuilt for it already reads
    // the new family, and after it shows the family's font and its kinds'
    // tile colours as drawn.
    void aThemeChosenReachesTheOpenWindow_data()
    {
        QTest::addColumn<QString>("theme");
        QTest::addColumn<bool>("playful");
        QTest::newRow("playful") << "playful" << true;
        QTest::newRow("classic again") << "classic" << false;
    }
    void aThemeChosenReachesTheOpenWindow()
    {
        QFETCH(QString, theme);
        QFETCH(bool, playful);
        QVERIFY(openHistory());
        const bool dark = QBTokens::shared().dark();
        const QString family = uiFamily(playful);
        QVERIFY(listTitleFont().family() != family);

        // When the key changes, the history window has rebuilt its view:
        // what it reads then is what its bindings see.
        bool keyChanged = false;
        bool playfulThen = !playful;
        QString titleFamilyThen, tokenFamilyThen;
        QColor textTileThen;
        QObject listening;  // disconnects on every way out
        connect(&QBTokens::shared(), &QBTokens::themeKeyChanged, &listening, [&] {
            keyChanged = true;
            playfulThen = QBTokens::shared().playful();
            titleFamilyThen = listTitleFont().family();
            tokenFamilyThen = QBTokens::shared().uiFont(13, QFont::DemiBold).family();
            textTileThen = QBTokens::shared().kindBg(QStringLiteral("text"));
        });
        ThemeActions::select(theme);
        QVERIFY(keyChanged);
        QCOMPARE(playfulThen, playful);
        QCOMPARE(tokenFamilyThen, family);
        QCOMPARE(titleFamilyThen, family);
        QCOMPARE(textTileThen, kindFill(QStringLiteral("text"), dark));

        // And after: the window, still open, in the new theme's font and
        // tile colours, as the X server draws it.
        QVERIFY(panel()->isVisible());
        QTRY_COMPARE(listTitleFont().family(), family);
        const QString why = waitForTiles(dark);
        QVERIFY2(why.isEmpty(), qPrintable(why));
    }

    // A theme tile clicked in the settings window: the window rebuilt for
    // the new key shows the family's font already when the key changes.
    void aThemeTileReachesTheSettingsWindow_data()
    {
        QTest::addColumn<QString>("theme");
        QTest::addColumn<bool>("playful");
        QTest::newRow("playful") << "playful" << true;
        QTest::newRow("classic again") << "classic" << false;
    }
    void aThemeTileReachesTheSettingsWindow()
    {
        QFETCH(QString, theme);
        QFETCH(bool, playful);
        QVERIFY(openHistory());
        AppWindow *settings = openSettings();
        QVERIFY(settings);
        QQuickItem *tile = nullptr;
        QTRY_VERIFY((tile = themeTile(settings->contentItem(), theme)) && tile->isVisible());
        const auto headerFont = [&] {
            QQuickItem *header = findItem(settings->contentItem(), QStringLiteral("header"));
            return header ? header->property("font").value<QFont>().family() : QString();
        };
        const QString family = uiFamily(playful);
        QVERIFY(headerFont() != family);

        bool keyChanged = false;
        QString headerThen;
        QObject listening;  // disconnects on every way out
        connect(&QBTokens::shared(), &QBTokens::themeKeyChanged, &listening, [&] {
            keyChanged = true;
            headerThen = headerFont();
        });
        clickOnScreen(tile);
        QTRY_VERIFY(keyChanged);
        QCOMPARE(AppSettings::shared().appThemeID(), theme);
        QCOMPARE(headerThen, family);
        QTRY_COMPARE(headerFont(), family);
        closeSettings();
    }

    // Light or Dark chosen while the history window is open (as the
    // settings do it): its rows' type tiles and the detail's type badge take
    // the colours of the new look at once, as the window is drawn.
    void lightOrDarkReachesTheOpenWindow_data()
    {
        QTest::addColumn<QString>("theme");
        QTest::addColumn<bool>("dark");
        QTest::newRow("classic dark") << "classic" << true;
        QTest::newRow("classic light") << "classic" << false;
        QTest::newRow("playful dark") << "playful" << true;
    }
    void lightOrDarkReachesTheOpenWindow()
    {
        QFETCH(QString, theme);
        QFETCH(bool, dark);
        AppSettings::shared().setAppThemeID(theme);
        if (Appearance::drawsDark() == dark)
            Appearance::setApplicationAppearance(dark ? Appearance::Choice::light : Appearance::Choice::dark);
        QVERIFY(openHistory());
        // A clip chosen: the detail shows its type badge.
        QQuickItem *row = nullptr;
        QTRY_VERIFY((row = shown(QStringLiteral("row0"))));
        clickOnScreen(row);
        QTRY_COMPARE(window()->history()->selectedIndex(), 0);
        QQuickItem *badge = nullptr;
        QTRY_VERIFY((badge = shown(QStringLiteral("typeBadge"))));
        const QString kind = badge->property("kind").toString();
        QVERIFY(kindFill(kind, true) != kindFill(kind, false));

        // When the tokens announce the change, they give the new look.
        bool changed = false;
        QColor badgeFillThen;
        QObject listening;  // disconnects on every way out
        connect(&QBTokens::shared(), &QBTokens::changed, &listening, [&] {
            changed = true;
            badgeFillThen = QBTokens::shared().kindBg(kind);
        });
        Appearance::setApplicationAppearance(dark ? Appearance::Choice::dark : Appearance::Choice::light);
        QVERIFY(changed);
        QCOMPARE(badgeFillThen, kindFill(kind, dark));

        // The open window follows: tiles and badge in the new look's colours.
        QVERIFY(panel()->isVisible());
        QTRY_COMPARE(badge->property("color").value<QColor>(), kindFill(kind, dark));
        const QString why = waitForTiles(dark);
        QVERIFY2(why.isEmpty(), qPrintable(why));
    }

    // Dark or Light clicked in the settings window, then the history window
    // opened: its rows' tiles are in the chosen look.
    void lightOrDarkFromTheSettingsReachesTheHistory_data()
    {
        QTest::addColumn<QString>("segment");
        QTest::addColumn<bool>("dark");
        QTest::newRow("dark") << "segment2" << true;
        QTest::newRow("light") << "segment1" << false;
    }
    void lightOrDarkFromTheSettingsReachesTheHistory()
    {
        QFETCH(QString, segment);
        QFETCH(bool, dark);
        AppSettings::shared().setAppThemeID(QStringLiteral("classic"));
        if (Appearance::drawsDark() == dark)
            Appearance::setApplicationAppearance(dark ? Appearance::Choice::light : Appearance::Choice::dark);
        QVERIFY(openHistory());
        QTRY_VERIFY(shown(QStringLiteral("row0")));
        QVERIFY(waitForTiles(!dark).isEmpty());
        AppWindow *settings = openSettings();
        QVERIFY(settings);
        QQuickItem *choice = nullptr;
        QTRY_VERIFY((choice = findItem(settings->contentItem(), QStringLiteral("appearance"))) && choice->isVisible());
        QQuickItem *button = findItem(choice, segment);
        QVERIFY(button);
        clickOnScreen(button);
        QTRY_COMPARE(Appearance::drawsDark(), dark);
        closeSettings();

        QVERIFY(openHistory());
        const QString why = waitForTiles(dark);
        QVERIFY2(why.isEmpty(), qPrintable(why));
    }

    // The history window hidden long enough to let go of what it can do
    // without, the theme in force saved and the look switched meanwhile
    // (its view made anew over the list it kept): each time it opens again
    // it lists the clips the sidebar counts.
    void aWindowRebuiltWhileHiddenListsItsClips_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("saved, then dark") << true;
        QTest::newRow("saved, then light") << false;
    }
    void aWindowRebuiltWhileHiddenListsItsClips()
    {
        QFETCH(bool, dark);
        QVERIFY(openHistory());
        QTRY_VERIFY(shown(QStringLiteral("row0")));
        const int stored = window()->history()->allCount();
        QVERIFY(stored >= 3);

        CustomTheme theme = ThemeStore::shared().newDraft(CustomTheme::builtIn(AppTheme::playful));
        QVERIFY(ThemeStore::shared().save(theme));
        AppSettings::shared().setAppThemeID(theme.id);
        QTRY_VERIFY(shown(QStringLiteral("row0")));

        // Hidden for long: what the window can do without is let go (at once here).
        window()->setReleaseDelay(0);
        const int shownRows = window()->visibleItems()->count();
        closeHistory();
        QTRY_VERIFY(window()->history()->isReleased());
        QCOMPARE(window()->visibleItems()->count(), shownRows);

        // Meanwhile the theme in force is saved again and the look switched.
        theme.colors.insert(ThemeToken::window, {0xF4EEE0, 0x201C18});
        QVERIFY(ThemeStore::shared().save(theme));
        if (Appearance::drawsDark() == dark)
            Appearance::setApplicationAppearance(dark ? Appearance::Choice::light : Appearance::Choice::dark);
        Appearance::setApplicationAppearance(dark ? Appearance::Choice::dark : Appearance::Choice::light);

        for (int opening = 1; opening <= 3; ++opening) {
            QVERIFY(openHistory());
            QTRY_COMPARE(window()->visibleItems()->count(), qMin(stored, window()->visibleItems()->limit()));
            QTRY_VERIFY2(shown(QStringLiteral("row0")), qPrintable(QStringLiteral("opening %1").arg(opening)));
            QVERIFY(!shown(QStringLiteral("emptyList")));
            QVERIFY(!shown(QStringLiteral("placeholder")));
            QCOMPARE(window()->history()->allCount(), stored);
            closeHistory();
        }
        window()->setReleaseDelay(ModalWindowViewModel::defaultReleaseDelayMs);
        AppSettings::shared().setAppThemeID(QStringLiteral("classic"));
    }
};

QB_DESKTOP_TEST(TestThemeLiveDesktop)
#include "tst_themelive_desktop.moc"
