#include "TestSupport.h"

#include "CustomPalette.h"
#include "Palettes.h"
#include "ThemeModel.h"
#include "UserDefaults.h"

class TestThemeModel : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void slotsAndGroups()
    {
        QStringList ids;
        for (ThemeToken t : ThemeToken::allCases())
            ids << t.id();
        QCOMPARE(ids, (QStringList{"window", "sidebar", "content", "raised", "field", "line", "lineStrong", "text",
                                   "text2", "text3", "accent", "typeText", "typeLink", "typeCode", "typeImage",
                                   "typeColor", "typeFile"}));
        QCOMPARE(ThemeToken(ThemeToken::lineStrong).label(), QStringLiteral("Strong line"));
        QCOMPARE(ThemeToken(ThemeToken::text).label(), QStringLiteral("Primary"));

        // The groups in order cover the slots in order.
        QList<ThemeToken> concatenated;
        QStringList titles;
        for (ThemeToken::Group g : ThemeToken::Group::allCases()) {
            concatenated += g.tokens();
            titles << g.rawValue();
        }
        QCOMPARE(concatenated.size(), ThemeToken::count);
        for (int i = 0; i < ThemeToken::count; ++i)
            QCOMPARE(concatenated[i], ThemeToken::allCases()[i]);
        QCOMPARE(titles, (QStringList{"Surfaces", "Lines", "Text", "Accent", "Content types"}));
        QCOMPARE(ThemeToken::Group::fromRawValue("Content types"), ThemeToken::Group(ThemeToken::Group::types));
        QVERIFY(!ThemeToken::Group::fromRawValue("content types"));
    }

    void tokenFromRawValue_data()
    {
        QTest::addColumn<QString>("raw");
        QTest::addColumn<int>("token");  // -1: none
        QTest::newRow("exact") << "lineStrong" << int(ThemeToken::lineStrong);
        QTest::newRow("last") << "typeFile" << int(ThemeToken::typeFile);
        QTest::newRow("capital") << "Window" << -1;
        QTest::newRow("snake case") << "line_strong" << -1;
        QTest::newRow("empty") << "" << -1;
    }
    void tokenFromRawValue()
    {
        QFETCH(QString, raw);
        QFETCH(int, token);
        const auto t = ThemeToken::fromRawValue(raw);
        QCOMPARE(t ? int(*t) : -1, token);
    }

    void familyFromRawValue()
    {
        QCOMPARE(AppTheme::fromRawValue("classic"), AppTheme(AppTheme::classic));
        QCOMPARE(AppTheme::fromRawValue("playful"), AppTheme(AppTheme::playful));
        QVERIFY(!AppTheme::fromRawValue("Playful"));
        QCOMPARE(AppTheme(AppTheme::playful).displayName(), QStringLiteral("Playful"));
    }

    void currentFamilyFirstRead_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<int>("family");
        QTest::newRow("unset") << QVariant() << int(AppTheme::classic);
        QTest::newRow("playful") << QVariant("playful") << int(AppTheme::playful);
        QTest::newRow("classic") << QVariant("classic") << int(AppTheme::classic);
        QTest::newRow("custom theme id") << QVariant("8C1E0E9A-2B53-4C1B-9A43-0C35A0F2D111") << int(AppTheme::classic);
    }
    void currentFamilyFirstRead()
    {
        QFETCH(QVariant, stored);
        QFETCH(int, family);
        UserDefaults::standard().remove("appTheme");
        if (stored.isValid())
            UserDefaults::standard().set("appTheme", stored);
        AppTheme::resetCurrent();
        QCOMPARE(int(AppTheme::current()), family);
        // Later reads keep the first answer until the store sets it.
        UserDefaults::standard().set("appTheme", "playful");
        QCOMPARE(int(AppTheme::current()), family);
        AppTheme::setCurrent(AppTheme::playful);
        QCOMPARE(AppTheme::current(), AppTheme(AppTheme::playful));
        UserDefaults::standard().remove("appTheme");
        AppTheme::resetCurrent();
    }

    void pairFallsBackToBase()
    {
        CustomTheme empty{"A", "Empty", AppTheme::classic, {}};
        for (ThemeToken t : ThemeToken::allCases())
            QCOMPARE(empty.pair(t), ThemeDefaults::classic().value(t));

        CustomTheme accentOnly{"B", "Accent", AppTheme::playful, {{ThemeToken::accent, {0x112233, 0x445566}}}};
        for (ThemeToken t : ThemeToken::allCases()) {
            const ThemeColorPair expected = t == ThemeToken::accent ? ThemeColorPair{0x112233, 0x445566}
                                                                    : ThemeDefaults::playful().value(t);
            QCOMPARE(accentOnly.pair(t), expected);
        }
        // Equal values in the playful table are still separate slots.
        CustomTheme sidebarOnly{"C", "Side", AppTheme::playful, {{ThemeToken::sidebar, {0x010101, 0x020202}}}};
        QCOMPARE(sidebarOnly.pair(ThemeToken::window), (ThemeColorPair{0xFFF8EF, 0x1E1A26}));
    }

    void builtInThemes()
    {
        for (AppTheme family : AppTheme::allCases()) {
            const CustomTheme theme = CustomTheme::builtIn(family);
            QCOMPARE(theme.id, family.rawValue());
            QCOMPARE(theme.name, family.displayName());
            QCOMPARE(theme.base, family);
            QCOMPARE(theme.colors.size(), ThemeToken::count);
            for (ThemeToken t : ThemeToken::allCases())
                QCOMPARE(theme.pair(t), ThemeDefaults::of(family).value(t));
        }
        // Spot checks against the tables, light and dark.
        QCOMPARE(ThemeDefaults::classic().value(ThemeToken::accent), (ThemeColorPair{0x1F66D1, 0x4D9BFF}));
        QCOMPARE(ThemeDefaults::playful().value(ThemeToken::typeImage), (ThemeColorPair{0xE0A21A, 0xFFD25C}));
        QCOMPARE(ThemeDefaults::classic().value(ThemeToken::typeFile), (ThemeColorPair{0x94680A, 0xE5BE63}));
    }

    void equality()
    {
        CustomTheme a{"A", "Name", AppTheme::classic, {{ThemeToken::text, {1, 2}}}};
        CustomTheme b = a;
        QVERIFY(a == b);
        b.colors[ThemeToken::text].dark = 3;
        QVERIFY(!(a == b));
    }
};

class TestColorMath : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void mix_data()
    {
        QTest::addColumn<quint32>("a");
        QTest::addColumn<quint32>("b");
        QTest::addColumn<double>("t");
        QTest::addColumn<quint32>("expected");
        QTest::newRow("half rounds up") << 0xFFFFFFu << 0x000000u << 0.5 << 0x808080u;
        QTest::newRow("weight one") << 0x1F66D1u << 0xF6F5F2u << 1.0 << 0x1F66D1u;
        QTest::newRow("weight zero") << 0x1F66D1u << 0xF6F5F2u << 0.0 << 0xF6F5F2u;
        QTest::newRow("accent line") << 0x1F66D1u << 0xF6F5F2u << 0.35 << 0xABC3E6u;
        QTest::newRow("beyond one clamps") << 0xFFFFFFu << 0x000000u << 2.0 << 0xFFFFFFu;
        QTest::newRow("below zero clamps") << 0x000000u << 0xFFFFFFu << 2.0 << 0x000000u;
    }
    void mix()
    {
        QFETCH(quint32, a);
        QFETCH(quint32, b);
        QFETCH(double, t);
        QFETCH(quint32, expected);
        QCOMPARE(ThemeColorMath::mix(a, b, t), expected);
    }

    void luminanceAndContrast()
    {
        QCOMPARE(ThemeColorMath::luminance(0xFFFFFF), 1.0);
        QCOMPARE(ThemeColorMath::luminance(0x000000), 0.0);
        QCOMPARE(ThemeColorMath::contrastRatio(1.0, 0.0), 21.0);
        QCOMPARE(ThemeColorMath::contrastRatio(0.0, 1.0), 21.0);
        const double c = ThemeColorMath::contrastRatio(ThemeColorMath::luminance(0x1F66D1),
                                                       ThemeColorMath::luminance(0xF6F5F2));
        QVERIFY(qAbs(c - 4.97) < 0.01);
    }

    void readable_data()
    {
        QTest::addColumn<quint32>("fg");
        QTest::addColumn<quint32>("bg");
        QTest::addColumn<quint32>("expected");
        QTest::newRow("already readable") << 0x1F66D1u << 0xF6F5F2u << 0x1F66D1u;
        QTest::newRow("darkened at the fourth step") << 0xFF6B5Bu << 0xFFF8EFu << 0xAD493Eu;
        QTest::newRow("mid tone: tenth candidate") << 0x1F66D1u << 0x808080u << 0xD2E0F6u;
        QTest::newRow("dark playful accent unchanged") << 0xFF7A6Bu << 0x1E1A26u << 0xFF7A6Bu;
    }
    void readable()
    {
        QFETCH(quint32, fg);
        QFETCH(quint32, bg);
        QFETCH(quint32, expected);
        QCOMPARE(ThemeColorMath::readable(fg, bg), expected);
    }

    void readableCandidatesBlendFromTheOriginal()
    {
        // The three rejected steps of the coral example, each blended from fg.
        const quint32 steps[] = {0xEB6254, 0xD65A4C, 0xC25145};
        const double bg = ThemeColorMath::luminance(0xFFF8EF);
        for (int k = 1; k <= 3; ++k) {
            const quint32 c = ThemeColorMath::mix(0x000000, 0xFF6B5B, 0.08 * k);
            QCOMPARE(c, steps[k - 1]);
            QVERIFY(ThemeColorMath::contrastRatio(ThemeColorMath::luminance(c), bg) < 4.5);
        }
    }

    void customPaletteOfEmptyThemes()
    {
        const QBCustomPalette classic(CustomTheme{"X", "X", AppTheme::classic, {}});
        QCOMPARE(classic.accentSoft, (DynamicColor{0xD8E1ED, 0x273649}));
        QCOMPARE(classic.accentLine, (DynamicColor{0xABC3E6, 0x335682}));
        QCOMPARE(classic.keycap, (DynamicColor{0xF6F4F2, 0x2D2C2A}));
        QCOMPARE(classic.onAccent, (DynamicColor{0xFFFFFF, 0x000000}));
        QCOMPARE(classic.onAccentDim, (DynamicColor{0xFFFFFF, 0x000000, 0.75, 0.75}));
        QCOMPARE(classic.win, (DynamicColor{0xF6F5F2, 0x1E1D1C}));
        QCOMPARE(classic.line2, (DynamicColor{0xD4D0C9, 0x43403C}));

        const QBCustomPalette playful(CustomTheme{"Y", "Y", AppTheme::playful, {}});
        QCOMPARE(playful.onAccent, (DynamicColor{0x000000, 0x000000}));
        QCOMPARE(playful.accentText, (DynamicColor{0xAD493E, 0xFF7A6B}));
        QCOMPARE(playful.typeColor, (DynamicColor{0x4DA8FF, 0x6BB8FF}));
        QCOMPARE(playful.nsContent, playful.content);
        QCOMPARE(playful.nsText, playful.text);
    }

    void softColoursBlendIntoTheWindow()
    {
        CustomTheme theme{"Z", "Z", AppTheme::classic, {{ThemeToken::typeCode, {0x00FF00, 0xFF0000}},
                                                         {ThemeToken::window, {0xFFFFFF, 0x000000}}}};
        const ThemePalette view{theme};
        const DynamicColor soft = view.softColor(ThemeToken::typeCode);
        QCOMPARE(soft, (DynamicColor{ThemeColorMath::mix(0x00FF00, 0xFFFFFF, 0.14),
                                     ThemeColorMath::mix(0xFF0000, 0x000000, 0.20)}));
        QCOMPARE(QBCustomPalette(theme).typeCodeSoft, soft);
        QCOMPARE(view.fixedSoft(ThemeToken::typeCode, true), QColor(0x33, 0, 0));
        QCOMPARE(view.fixed(ThemeToken::typeCode, false), QColor(0, 0xFF, 0));
        QCOMPARE(view.onAccent(false), 0xFFFFFFu);
    }

    void activePalette()
    {
        QVERIFY(!QBCustomPalette::active());
        QBCustomPalette::setActive(QBCustomPalette(CustomTheme{"Q", "Q", AppTheme::playful, {}}));
        QVERIFY(QBCustomPalette::active());
        QCOMPARE(QBCustomPalette::active()->win, (DynamicColor{0xFFF8EF, 0x1E1A26}));
        QBCustomPalette::setActive(std::nullopt);
        QVERIFY(!QBCustomPalette::active());
    }
};

class TestPalettes : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void colorFromHex_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("expected");
        QTest::newRow("three digits") << "#FFF" << QColor(255, 255, 255);
        QTest::newRow("six digits") << "#1F66D1" << QColor(31, 102, 209);
        QTest::newRow("blanks around") << " abc " << QColor(0xAA, 0xBB, 0xCC);
        QTest::newRow("alpha first") << "80FF0000" << QColor(255, 0, 0, 128);
        QTest::newRow("five characters") << "#12345" << QColor(0, 0, 0);
        QTest::newRow("empty") << "" << QColor(0, 0, 0);
        QTest::newRow("lone number sign") << "#" << QColor(0, 0, 0);
        QTest::newRow("no digit first") << "GGGGGG" << QColor(0, 0, 0);
        QTest::newRow("0x counts as characters") << "0x1234" << QColor(0x00, 0x12, 0x34);
        QTest::newRow("0x and eight characters") << "0xFF0000" << QColor(255, 0, 0, 0);
    }
    void colorFromHex()
    {
        QFETCH(QString, text);
        QFETCH(QColor, expected);
        QCOMPARE(::colorFromHex(text), expected);
    }

    void dynamicColoursResolvePerAppearance()
    {
        QCOMPARE(QB::C.well.resolve(false).rgba(), qRgba(0, 0, 0, 10));
        QCOMPARE(QB::C.well.resolve(true).rgba(), qRgba(255, 255, 255, 8));
        QCOMPARE(QB::P.well.resolve(true).rgb(), QColor(0xF4EEF8).rgb());
        QVERIFY(qAbs(QB::P.well.resolve(false).alphaF() - 0.05) <= 0.5 / 255);
        QVERIFY(qAbs(QB::P.onAccentDim.resolve(false).alphaF() - 0.8) <= 0.5 / 255);
        QCOMPARE(QB::P.onAccentDim.resolve(true).rgba(), qRgba(0x1E, 0x1A, 0x26, 179));
        QVERIFY(qAbs(QB::C.onAccentDim.resolve(true).alphaF() - 0.75) <= 0.5 / 255);
        // Playful pale fills are opaque in light and translucent in dark.
        QVERIFY(qAbs(QB::P.graySoft.resolve(false).alphaF() - 1.0) <= 0.5 / 255);
        QVERIFY(qAbs(QB::P.graySoft.resolve(true).alphaF() - 0.12) <= 0.5 / 255);
        QVERIFY(qAbs(QB::P.coralLine.resolve(true).alphaF() - 0.4) <= 0.5 / 255);
    }

    void playfulAliases()
    {
        QCOMPARE(QB::P.blue, QB::P.skyText);
        QCOMPARE(QB::P.blueSoft, QB::P.skySoft);
        QCOMPARE(QB::P.teal, QB::P.mintText);
        QCOMPARE(QB::P.tealSoft, QB::P.mintSoft);
        QCOMPARE(QB::P.purple, QB::P.lilacText);
        QCOMPARE(QB::P.purpleSoft, QB::P.lilacSoft);
        QCOMPARE(QB::P.yellow, QB::P.sunText);
        QCOMPARE(QB::P.yellowSoft, QB::P.sunSoft);
        QCOMPARE(QB::P.gray, QB::P.text2);
        QCOMPARE(&QB::family(true), static_cast<const FamilyPalette *>(&QB::P));
        QCOMPARE(&QB::family(false), &QB::C);
    }
};

QB_TEST(TestThemeModel)
QB_TEST(TestColorMath)
QB_TEST(TestPalettes)
#include "tst_thememodel.moc"
