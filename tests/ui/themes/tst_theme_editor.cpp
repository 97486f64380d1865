#include "TestSupport.h"

#include "AppSettings.h"
#include "CustomPalette.h"
#include "Fakes.h"
#include "ThemeColorPopoverModel.h"
#include "ThemeContrast.h"
#include "ThemeEditorViewModel.h"
#include "ThemeSettingsModel.h"
#include "ThemeStore.h"
#include "UserDefaults.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <QFile>
#include <QSignalSpy>

#include <cmath>

namespace {

void resetThemes()
{
    QFile::remove(ThemeStore::directory());
    QDir(ThemeStore::directory()).removeRecursively();
    UserDefaults::standard().clear();
    AppSettings::shared().setAppThemeID(QStringLiteral("classic"));
    AppTheme::resetCurrent();
    QBCustomPalette::setActive(std::nullopt);
    ThemeStore::shared().load();
}

// A popover over one plain value, as the editor binds it.
struct Bound {
    quint32 value;
    QList<quint32> writes;
    std::unique_ptr<ThemeColorPopoverModel> popover;

    explicit Bound(quint32 v, QList<quint32> suggestions = {}) : value(v)
    {
        popover = std::make_unique<ThemeColorPopoverModel>(
            "Accent · Light", [this] { return value; },
            [this](quint32 w) {
                value = w;
                writes << w;
            },
            suggestions);
    }
};

} // namespace

// Contrast ratios of known colour pairs and their grades.
class TestThemeContrast : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void pairs_data()
    {
        QTest::addColumn<quint32>("a");
        QTest::addColumn<quint32>("b");
        QTest::addColumn<double>("ratio");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("badge");
        QTest::newRow("black on white") << 0x000000u << 0xFFFFFFu << 21.0 << "21.0:1" << "AAA";
        QTest::newRow("white on black") << 0xFFFFFFu << 0x000000u << 21.0 << "21.0:1" << "AAA";
        QTest::newRow("#777 on white: reads 4.5, graded below AA") << 0x777777u << 0xFFFFFFu << 4.478 << "4.5:1"
                                                                  << "AA LARGE";
        QTest::newRow("#767676 on white") << 0x767676u << 0xFFFFFFu << 4.542 << "4.5:1" << "AA";
        QTest::newRow("same colour") << 0x3366CCu << 0x3366CCu << 1.0 << "1.0:1" << "FAIL";
        QTest::newRow("bits above 24 are ignored") << 0xFF000000u << 0x00FFFFFFu << 21.0 << "21.0:1" << "AAA";
    }
    void pairs()
    {
        QFETCH(quint32, a);
        QFETCH(quint32, b);
        QFETCH(double, ratio);
        QFETCH(QString, text);
        QFETCH(QString, badge);
        const double got = ThemeContrast::ratio(a, b);
        QVERIFY2(std::abs(got - ratio) < 0.005, qPrintable(QString::number(got)));
        QCOMPARE(ThemeContrast::ratioText(got), text);
        QCOMPARE(ThemeContrast::grade(got).badge, badge);
    }

    void thresholds_data()
    {
        QTest::addColumn<double>("ratio");
        QTest::addColumn<QString>("badge");
        QTest::addColumn<QBTint::Tint>("tone");
        QTest::addColumn<QString>("symbol");
        QTest::newRow("7") << 7.0 << "AAA" << QBTint::Tint::Green << "checkmark.circle.fill";
        QTest::newRow("just below 7") << 6.999 << "AA" << QBTint::Tint::Green << "checkmark.circle.fill";
        QTest::newRow("4.5") << 4.5 << "AA" << QBTint::Tint::Green << "checkmark.circle.fill";
        QTest::newRow("just below 4.5") << 4.499 << "AA LARGE" << QBTint::Tint::Yellow << "exclamationmark.triangle.fill";
        QTest::newRow("3") << 3.0 << "AA LARGE" << QBTint::Tint::Yellow << "exclamationmark.triangle.fill";
        QTest::newRow("just below 3") << 2.999 << "FAIL" << QBTint::Tint::Red << "xmark.octagon.fill";
        QTest::newRow("not a number") << std::nan("") << "FAIL" << QBTint::Tint::Red << "xmark.octagon.fill";
    }
    void thresholds()
    {
        QFETCH(double, ratio);
        QFETCH(QString, badge);
        QFETCH(QBTint::Tint, tone);
        QFETCH(QString, symbol);
        const ThemeContrast::Grade g = ThemeContrast::grade(ratio);
        QCOMPARE(g.badge, badge);
        QCOMPARE(g.tone, tone);
        QCOMPARE(g.symbol, symbol);
    }

    // Text on window, accent on window, and the computed label on the accent
    // (never the theme's text colour), for the chosen side.
    void rowsOfATheme()
    {
        const CustomTheme theme{"t", "T", AppTheme::classic,
                                {{ThemeToken::text, {0x000000, 0x777777}},
                                 {ThemeToken::window, {0xFFFFFF, 0x000000}},
                                 {ThemeToken::accent, {0xFFFF00, 0x000080}}}};
        ThemeContrastListModel model(theme, false);
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        auto row = [&](int r, int role) { return model.data(model.index(r), role).toString(); };
        QCOMPARE(row(0, ThemeContrastListModel::TitleRole), QStringLiteral("Text on window"));
        QCOMPARE(row(0, ThemeContrastListModel::RatioTextRole), QStringLiteral("21.0:1"));
        QCOMPARE(row(1, ThemeContrastListModel::BadgeRole), QStringLiteral("FAIL"));  // yellow on white
        QCOMPARE(row(2, ThemeContrastListModel::TitleRole), QStringLiteral("Text on accent"));
        QCOMPARE(row(2, ThemeContrastListModel::RatioTextRole), QStringLiteral("19.6:1"));  // black on yellow
        QCOMPARE(row(2, ThemeContrastListModel::BadgeRole), QStringLiteral("AAA"));

        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        model.setDark(true);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(row(0, ThemeContrastListModel::RatioTextRole), QStringLiteral("4.7:1"));  // grey on black
        QCOMPARE(row(0, ThemeContrastListModel::BadgeRole), QStringLiteral("AA"));
        QCOMPARE(row(2, ThemeContrastListModel::RatioTextRole), QStringLiteral("16.0:1"));  // white on navy
    }
};

// The colour popover: conversions, dragging, typing, suggestions, sampling.
class TestThemeColorPopover : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void hsb_data()
    {
        QTest::addColumn<quint32>("rgb");
        QTest::addColumn<double>("hue");
        QTest::addColumn<double>("sat");
        QTest::addColumn<double>("bri");
        QTest::newRow("grey") << 0x808080u << 0.0 << 0.0 << 128 / 255.0;
        QTest::newRow("black") << 0x000000u << 0.0 << 0.0 << 0.0;
        QTest::newRow("red") << 0xFF0000u << 0.0 << 1.0 << 1.0;
        QTest::newRow("green") << 0x00FF00u << 1 / 3.0 << 1.0 << 1.0;
        QTest::newRow("magenta side of red") << 0xFF0080u << (1 - 128 / 255.0 / 6) << 1.0 << 1.0;
    }
    void hsb()
    {
        QFETCH(quint32, rgb);
        QFETCH(double, hue);
        QFETCH(double, sat);
        QFETCH(double, bri);
        const ThemeHsb::Hsb h = ThemeHsb::fromRgb(rgb);
        QVERIFY(std::abs(h.hue - hue) < 1e-9);
        QVERIFY(std::abs(h.sat - sat) < 1e-9);
        QVERIFY(std::abs(h.bri - bri) < 1e-9);
        QCOMPARE(ThemeHsb::toRgb(h), rgb);
    }

    void openingOnAGreyPutsTheHueAtRed()
    {
        Bound b(0x808080);
        QCOMPARE(b.popover->hue(), 0.0);
        QCOMPARE(b.popover->sat(), 0.0);
        QCOMPARE(b.popover->hexText(), QStringLiteral("#808080"));
        QCOMPARE(b.popover->hueColor(), QColor(0xFF0000));
        QVERIFY(b.writes.isEmpty());
    }

    void typing_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<quint32>("value");
        QTest::newRow("without #") << "0E8C9A" << true << 0x0E8C9Au;
        QTest::newRow("lower case, trailing tab") << "#0e8c9a\t" << true << 0x0E8C9Au;
        QTest::newRow("trailing space") << "0E8C9A " << true << 0x0E8C9Au;
        QTest::newRow("leading space") << " #0E8C9A" << false << 0x112233u;
        QTest::newRow("five digits") << "#0E8C9" << false << 0x112233u;
        QTest::newRow("seven digits") << "#0E8C9AA" << false << 0x112233u;
        QTest::newRow("not hex") << "#0E8C9G" << false << 0x112233u;
        QTest::newRow("empty") << "" << false << 0x112233u;
    }
    void typing()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(quint32, value);
        Bound b(0x112233);
        b.popover->setHexText(text);
        QCOMPARE(b.popover->hexValid(), valid);
        QCOMPARE(b.value, value);
        QCOMPARE(b.popover->hexText(), text);  // what was typed stays
        b.popover->commitHex();                // Return
        QCOMPARE(b.popover->hexValid(), valid);
        // Any later pick clears the error.
        b.popover->dragHue(0, 100);
        QVERIFY(b.popover->hexValid());
    }

    void typingTheColourInForceChangesNothing()
    {
        Bound b(0x0E8C9A);
        b.popover->dragSquare(50, 50, 100, 100);  // hue, sat, bri as the user left them
        const double hue = b.popover->hue(), sat = b.popover->sat(), bri = b.popover->bri();
        const QList<quint32> before = b.writes;
        b.popover->setHexText(QString::asprintf("#%06X", b.value));
        QCOMPARE(b.writes, before);
        QCOMPARE(b.popover->hue(), hue);
        QCOMPARE(b.popover->sat(), sat);
        QCOMPARE(b.popover->bri(), bri);
    }

    void dragging_data()
    {
        QTest::addColumn<QPointF>("at");
        QTest::addColumn<quint32>("value");
        QTest::addColumn<double>("sat");
        QTest::addColumn<double>("bri");
        QTest::newRow("bottom edge is black") << QPointF(150, 130) << 0x000000u << 150 / 216.0 << 0.0;
        QTest::newRow("leading edge at the top is white") << QPointF(0, 0) << 0xFFFFFFu << 0.0 << 1.0;
        QTest::newRow("beyond the square: nearest edge") << QPointF(400, -40) << 0x00FF00u << 1.0 << 1.0;
        QTest::newRow("before the square") << QPointF(-10, 500) << 0x000000u << 0.0 << 0.0;
    }
    void dragging()
    {
        QFETCH(QPointF, at);
        QFETCH(quint32, value);
        QFETCH(double, sat);
        QFETCH(double, bri);
        Bound b(0x00FF00);  // hue one third
        b.popover->dragSquare(at.x(), at.y(), 216, 130);
        QCOMPARE(b.value, value);
        QCOMPARE(b.popover->sat(), sat);
        QCOMPARE(b.popover->bri(), bri);
        QVERIFY(std::abs(b.popover->hue() - 1 / 3.0) < 1e-9);
        QCOMPARE(b.popover->hexText(), QString::asprintf("#%06X", value));
        b.popover->dragHue(500, 216);  // past the end: hue 1, red again
        QCOMPARE(b.popover->hue(), 1.0);
    }

    void suggestionsAndSamples()
    {
        Bound b(0x112233, {0x112233, 0xABCDEF});
        ThemeSuggestionListModel *s = b.popover->suggestions();
        QAbstractItemModelTester tester(s, QAbstractItemModelTester::FailureReportingMode::QtTest);
        auto current = [&](int row) { return s->data(s->index(row), ThemeSuggestionListModel::CurrentRole).toBool(); };
        QVERIFY(current(0));
        QVERIFY(!current(1));
        QCOMPARE(s->data(s->index(1), ThemeSuggestionListModel::HexRole).toString(), QStringLiteral("#ABCDEF"));
        b.popover->chooseSuggestion(1);
        QCOMPARE(b.value, 0xABCDEFu);
        QVERIFY(!current(0));
        QVERIFY(current(1));
        QCOMPARE(b.popover->hexText(), QStringLiteral("#ABCDEF"));

        b.popover->takeSample(QColor(0x10, 0x20, 0x30));
        QCOMPARE(b.value, 0x102030u);
        QCOMPARE(b.popover->hexText(), QStringLiteral("#102030"));
        b.popover->takeSample(QColor());  // nothing picked
        QCOMPARE(b.value, 0x102030u);
    }
};

// The editor over a draft: completion, naming on save, base and reset,
// the cells and their popover, the preview, cancel and save through the host.
class TestThemeEditor : public QObject
{
    Q_OBJECT

    FakeAnalyticsClient analytics;
    ScopedService<AnalyticsClient> analyticsService{&analytics};
    FakeColorSampler sampler;
    ScopedService<ColorSampler> samplerService{&sampler};

private Q_SLOTS:
    void init() { resetThemes(); }
    void cleanup() { resetThemes(); }

    void draftAndTexts()
    {
        const CustomTheme sparse{"s", "Sparse", AppTheme::playful, {{ThemeToken::accent, {0xFF123456, 0x654321}}}};
        ThemeEditorViewModel edit(sparse, false, std::nullopt, {}, {});
        QCOMPARE(edit.draft().colors.size(), ThemeToken::count);
        QCOMPARE(edit.draft().colors.value(ThemeToken::window), ThemeDefaults::playful().value(ThemeToken::window));
        QCOMPARE(edit.title(), QStringLiteral("Edit theme"));
        QCOMPARE(edit.subtitle(), QStringLiteral("Changes preview live; nothing is applied until you save."));
        ThemeEditorViewModel fresh(sparse, true, QStringLiteral("Playful"), {}, {});
        QCOMPARE(fresh.title(), QStringLiteral("New theme"));
        QCOMPARE(fresh.subtitle(), QStringLiteral("Duplicated from Playful. Changes preview live; nothing is applied "
                                                  "until you save."));

        // The table: five group headers and seventeen slots; hex from the low 24 bits.
        ThemeTokenTableModel *table = edit.tokens();
        QAbstractItemModelTester tester(table, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(table->rowCount(), 22);
        QVERIFY(table->data(table->index(0), ThemeTokenTableModel::HeaderRole).toBool());
        QCOMPARE(table->data(table->index(0), ThemeTokenTableModel::TitleRole).toString(), QStringLiteral("Surfaces"));
        int accentRow = -1;
        for (int r = 0; r < table->rowCount(); ++r)
            if (table->data(table->index(r), ThemeTokenTableModel::TokenRole).toString() == u"accent")
                accentRow = r;
        QCOMPARE(table->data(table->index(accentRow), ThemeTokenTableModel::LightHexRole).toString(),
                 QStringLiteral("#123456"));
        QCOMPARE(table->data(table->index(accentRow), ThemeTokenTableModel::LightRole).value<QColor>(),
                 QColor(0x123456));
    }

    void savedNames_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("saved");
        QTest::newRow("own name kept") << "Ocean" << "Ocean";
        QTest::newRow("trimmed") << "  Ocean \n" << "Ocean";
        QTest::newRow("only spaces, Untitled taken") << "   " << "Untitled 2";
        QTest::newRow("a built-in name in any case") << "CLASSIC" << "CLASSIC 2";
        QTest::newRow("another theme's name in other case") << "untitled" << "untitled 2";
    }
    void savedNames()
    {
        QFETCH(QString, typed);
        QFETCH(QString, saved);
        QVERIFY(ThemeStore::shared().save(CustomTheme{"o", "Ocean", AppTheme::classic, {}}));
        QVERIFY(ThemeStore::shared().save(CustomTheme{"u", "Untitled", AppTheme::classic, {}}));
        std::optional<CustomTheme> handed;
        ThemeEditorViewModel editor(*ThemeStore::shared().theme("o"), false, std::nullopt,
                                    [&](const CustomTheme &t) { handed = t; }, {});
        editor.setName(typed);
        editor.save();
        QVERIFY(handed);
        QCOMPARE(handed->name, saved);
        QCOMPARE(handed->id, QStringLiteral("o"));
        QCOMPARE(handed->colors.size(), ThemeToken::count);
    }

    void baseAndReset()
    {
        const CustomTheme theme{"t", "T", AppTheme::classic, {{ThemeToken::accent, {0x111111, 0x222222}}}};
        ThemeEditorViewModel editor(theme, false, std::nullopt, {}, {});
        QCOMPARE(editor.resetHelp(), QStringLiteral("Replace every color with the Classic colors"));
        editor.setBase("playful");
        QCOMPARE(editor.value(ThemeToken::accent, false), 0x111111u);  // colours stay
        QCOMPARE(editor.resetHelp(), QStringLiteral("Replace every color with the Playful colors"));
        editor.setName("Kept");
        editor.resetToBase();
        QCOMPARE(editor.draft().colors, ThemeDefaults::playful());
        QCOMPARE(editor.name(), QStringLiteral("Kept"));
        QCOMPARE(editor.base(), QStringLiteral("playful"));
    }

    void cellsOpenMoveAndCloseThePopover()
    {
        ThemeEditorViewModel editor(CustomTheme::builtIn(AppTheme::classic), true, QStringLiteral("Classic"), {}, {});
        QVERIFY(!editor.popover());
        editor.toggleCell("window", false);
        QVERIFY(editor.popover());
        QCOMPARE(editor.popover()->title(), QStringLiteral("Window · Light"));
        QCOMPARE(editor.editingToken(), QStringLiteral("window"));
        QVERIFY(!editor.editingDark());

        ThemeTokenTableModel *table = editor.tokens();
        const QModelIndex windowRow = table->index(1);
        QVERIFY(table->data(windowRow, ThemeTokenTableModel::OpenRole).toBool());
        QVERIFY(table->data(windowRow, ThemeTokenTableModel::LightSelectedRole).toBool());
        QVERIFY(!table->data(windowRow, ThemeTokenTableModel::DarkSelectedRole).toBool());

        editor.toggleCell("window", true);  // the other cell of the row: the popover moves
        QCOMPARE(editor.popover()->title(), QStringLiteral("Window · Dark"));
        QVERIFY(table->data(windowRow, ThemeTokenTableModel::OpenRole).toBool());
        QVERIFY(table->data(windowRow, ThemeTokenTableModel::DarkSelectedRole).toBool());
        editor.toggleCell("window", true);  // the open cell again: closed
        QVERIFY(!editor.popover());
        QVERIFY(!table->data(windowRow, ThemeTokenTableModel::OpenRole).toBool());
        editor.toggleCell("no such slot", true);
        QVERIFY(!editor.popover());
    }

    void anEditInThePopoverRedrawsThePreview()
    {
        ThemeEditorViewModel editor(CustomTheme::builtIn(AppTheme::classic), true, QStringLiteral("Classic"), {}, {});
        QSignalSpy preview(editor.preview(), &ThemeColors::changed);
        QSignalSpy contrast(editor.contrast(), &QAbstractItemModel::dataChanged);
        editor.toggleCell("accent", false);
        editor.popover()->setHexText("#000000");
        QCOMPARE(editor.value(ThemeToken::accent, false), 0u);
        QCOMPARE(editor.preview()->accent(), QColor(Qt::black));
        QVERIFY(preview.size() >= 1);
        QVERIFY(contrast.size() >= 1);
        QCOMPARE(editor.value(ThemeToken::accent, true), ThemeDefaults::classic().value(ThemeToken::accent).dark);

        // The preview side changes the preview only.
        editor.setPreviewDark(true);
        QCOMPARE(editor.preview()->accent(), QColor(ThemeDefaults::classic().value(ThemeToken::accent).dark));
        QCOMPARE(editor.value(ThemeToken::accent, false), 0u);

        // A colour from the screen goes to the open cell; a cancelled pick changes nothing.
        sampler.next = QColor(0x40, 0x50, 0x60);
        editor.sampleScreen();
        QCOMPARE(editor.value(ThemeToken::accent, false), 0x405060u);
        sampler.next.reset();
        editor.sampleScreen();
        QCOMPARE(editor.value(ThemeToken::accent, false), 0x405060u);
        QCOMPARE(sampler.requests, 2);
    }

    void suggestionsAreTheDraftsColoursOnce()
    {
        CustomTheme theme = CustomTheme::builtIn(AppTheme::classic);
        theme.colors[ThemeToken::typeLink] = {0x010101, 0x020202};
        theme.colors[ThemeToken::accent] = {0x010101, 0x030303};
        theme.colors[ThemeToken::text] = {0x010101, 0x030303};
        ThemeEditorViewModel editor(theme, false, std::nullopt, {}, {});
        const QList<quint32> light = editor.suggestionColors(false);
        QCOMPARE(light.size(), 6);  // accent, link and text share one colour
        QCOMPARE(light.first(), 0x010101u);
        QCOMPARE(light.last(), theme.pair(ThemeToken::text2).light);
        const QList<quint32> dark = editor.suggestionColors(true);
        QCOMPARE(dark.size(), 7);
        QCOMPARE(dark.mid(0, 2), (QList<quint32>{0x030303, 0x020202}));
    }

    // Through the sheet host: Cancel stores nothing; Save stores and applies.
    void cancelAndSaveThroughTheHost()
    {
        AppSettings::shared().setAppThemeID("playful");
        ThemeSettingsModel model(AppSettings::shared());
        model.newTheme();
        ThemeEditorViewModel *editor = model.sheet()->editor();
        QVERIFY(editor);
        QCOMPARE(editor->name(), QStringLiteral("Playful copy"));
        editor->cancel();
        QVERIFY(!model.sheet());
        QVERIFY(ThemeStore::shared().themes().isEmpty());
        QCOMPARE(AppSettings::shared().appThemeID(), QStringLiteral("playful"));

        model.newTheme();
        editor = model.sheet()->editor();
        editor->setName("Harbour");
        editor->toggleCell("window", false);
        editor->popover()->setHexText("#102030");
        editor->save();
        QVERIFY(!model.sheet());
        QCOMPARE(ThemeStore::shared().themes().size(), 1);
        const CustomTheme stored = ThemeStore::shared().themes().first();
        QCOMPARE(stored.name, QStringLiteral("Harbour"));
        QCOMPARE(stored.pair(ThemeToken::window).light, 0x102030u);
        QTRY_COMPARE(AppSettings::shared().appThemeID(), stored.id);
        QVERIFY(QBCustomPalette::active());
        QCOMPARE(QBCustomPalette::active()->win.light, 0x102030u);
    }
};

QB_TEST(TestThemeContrast)
QB_TEST(TestThemeColorPopover)
QB_TEST(TestThemeEditor)

#include "tst_theme_editor.moc"
