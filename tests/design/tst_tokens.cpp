#include "TestSupport.h"

#include "CustomPalette.h"
#include "FlowLayout.h"
#include "HighlightedText.h"
#include "QBContentKind.h"
#include "Accent.h"
#include "QBFonts.h"
#include "QBTagPalette.h"
#include "TagManager.h"
#include "QmlSymbolScan.h"
#include "Symbols.h"
#include "ThemeStore.h"
#include "Tokens.h"
#include "UserDefaults.h"

#include <QDirIterator>
#include <QFile>
#include <QFontInfo>
#include <QRegularExpression>

namespace {

enum Family { classic, playful, customOnPlayful, customOnClassic };

// Puts a family (or a custom theme on a base) in force.
void useFamily(Family f)
{
    AppTheme::setCurrent(f == classic || f == customOnClassic ? AppTheme::classic : AppTheme::playful);
    if (f == customOnPlayful || f == customOnClassic) {
        CustomTheme t{"C", "Custom", AppTheme::current(), {}};
        t.colors.insert(ThemeToken::text, {0x101010, 0xF0F0F0});
        t.colors.insert(ThemeToken::typeCode, {0x00AA00, 0x00CC00});
        t.colors.insert(ThemeToken::accent, {0x008080, 0x00C0C0});
        t.colors.insert(ThemeToken::field, {0x202020, 0x303030});
        QBCustomPalette::setActive(QBCustomPalette(t));
    } else {
        QBCustomPalette::setActive(std::nullopt);
    }
}

} // namespace

class TestTokens : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void cleanup()
    {
        useFamily(classic);
        UserDefaults::standard().remove("accentTheme");
    }

    void resolution_data()
    {
        QTest::addColumn<int>("family");
        QTest::addColumn<DynamicColor>("text");
        QTest::addColumn<DynamicColor>("green");
        QTest::addColumn<DynamicColor>("red");
        QTest::addColumn<DynamicColor>("well");
        QTest::addColumn<DynamicColor>("field");
        QTest::newRow("classic") << int(classic) << QB::C.text << QB::C.green << QB::C.red << QB::C.well << QB::C.field;
        QTest::newRow("playful") << int(playful) << QB::P.text << QB::P.green << QB::P.red << QB::P.well << QB::P.field;
        QTest::newRow("custom on playful")
            << int(customOnPlayful) << DynamicColor{0x101010, 0xF0F0F0} << DynamicColor{0x00AA00, 0x00CC00}
            << QB::P.red << QB::P.well << DynamicColor{0x202020, 0x303030};
        QTest::newRow("custom on classic")
            << int(customOnClassic) << DynamicColor{0x101010, 0xF0F0F0} << DynamicColor{0x00AA00, 0x00CC00}
            << QB::C.red << QB::C.well << DynamicColor{0x202020, 0x303030};
    }
    void resolution()
    {
        QFETCH(int, family);
        QFETCH(DynamicColor, text);
        QFETCH(DynamicColor, green);
        QFETCH(DynamicColor, red);
        QFETCH(DynamicColor, well);
        QFETCH(DynamicColor, field);
        useFamily(Family(family));
        QCOMPARE(QB::text(), text);
        QCOMPARE(QB::green(), green);
        QCOMPARE(QB::red(), red);
        QCOMPARE(QB::well(), well);
        QCOMPARE(QB::field(), field);
    }

    void accent_data()
    {
        QTest::addColumn<int>("family");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<AccentVariants>("expected");
        const AccentVariants quill{{0x1F66D1, 0x4D9BFF}, {0xE3EDFB, 0x16243A}, {0xB8CFF2, 0x2C4A75}, {0x174FA8, 0x8DBFFF}};
        QTest::newRow("no choice") << int(classic) << QVariant() << quill;
        QTest::newRow("blue reads as quill") << int(classic) << QVariant("blue") << quill;
        QTest::newRow("unknown reads as quill") << int(classic) << QVariant("teal") << quill;
        QTest::newRow("orange shares palette members")
            << int(classic) << QVariant("orange")
            << AccentVariants{{0xC4530A, 0xF5944F}, QB::C.orangeSoft, {0xF2C9AA, 0x5E3A1E}, QB::C.orange};
        QTest::newRow("rose")
            << int(classic) << QVariant("rose")
            << AccentVariants{{0xC73A5A, 0xF58AA0}, {0xFBE4EA, 0x3C1E26}, {0xF2B9C6, 0x6A2E3C}, {0xA42E48, 0xF7A6B7}};
        QTest::newRow("playful ignores the choice")
            << int(playful) << QVariant("rose") << AccentVariants{QB::P.coral, QB::P.coralSoft, QB::P.coralLine, QB::P.coralText};
        const QBCustomPalette custom(CustomTheme{"C", "C", AppTheme::playful,
                                                 {{ThemeToken::accent, {0x008080, 0x00C0C0}}}});
        QTest::newRow("custom theme")
            << int(customOnPlayful) << QVariant("rose")
            << AccentVariants{custom.accent, custom.accentSoft, custom.accentLine, custom.accentText};
    }
    void accent()
    {
        QFETCH(int, family);
        QFETCH(QVariant, stored);
        QFETCH(AccentVariants, expected);
        useFamily(Family(family));
        if (stored.isValid())
            UserDefaults::standard().set("accentTheme", stored);
        else
            UserDefaults::standard().remove("accentTheme");
        QCOMPARE(QB::accent(), expected.accent);
        QCOMPARE(QB::accentSoft(), expected.accentSoft);
        QCOMPARE(QB::accentLine(), expected.accentLine);
        QCOMPARE(QB::accentText(), expected.accentText);
    }

    void accentNamesAndSwatches()
    {
        QCOMPARE(AccentThemes::displayName(AccentTheme::quill), QStringLiteral("Quill Blue"));
        QCOMPARE(AccentThemes::displayName(AccentTheme::rose), QStringLiteral("Rose"));
        QCOMPARE(AccentThemes::color(AccentTheme::quill), QColor(0x1F, 0x66, 0xD1));
        QCOMPARE(AccentThemes::color(AccentTheme::orange).redF(), 1.0f);
        UserDefaults::standard().set("accentTheme", "blue");
        QCOMPARE(AccentThemes::current(), AccentTheme::quill);
        UserDefaults::standard().set("accentTheme", "rose");
        QCOMPARE(AccentThemes::current(), AccentTheme::rose);
    }

    void aNewAccentTakesEffectAtTheNextRead()
    {
        UserDefaults::standard().set("accentTheme", "green");
        QCOMPARE(QB::accent(), (DynamicColor{0x2E8049, 0x7CCB93}));
        UserDefaults::standard().set("accentTheme", "gray");
        QCOMPARE(QB::accentSoft(), QB::C.graySoft);
    }

    // Every label the views set on an accent fill (buttons, highlighted
    // rows, badges, selections), in the four looks and every classic accent.
    void labelsOnTheAccentAreReadable_data()
    {
        QTest::addColumn<int>("family");
        QTest::addColumn<QString>("accent");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<bool>("dimmed");
        QStringList classicAccents;
        for (AccentTheme a : AccentThemes::allCases())
            classicAccents.append(AccentThemes::rawValue(a));
        for (bool dark : {false, true}) {
            const char *look = dark ? "dark" : "light";
            for (bool dimmed : {false, true}) {
                const char *label = dimmed ? "dimmed label" : "label";
                for (const QString &a : classicAccents)
                    QTest::addRow("classic %s, %s, %s", look, qPrintable(a), label) << int(classic) << a << dark << dimmed;
                QTest::addRow("playful %s, coral, %s", look, label) << int(playful) << QString() << dark << dimmed;
            }
        }
    }
    void labelsOnTheAccentAreReadable()
    {
        QFETCH(int, family);
        QFETCH(QString, accent);
        QFETCH(bool, dark);
        QFETCH(bool, dimmed);
        useFamily(Family(family));
        if (!accent.isEmpty())
            UserDefaults::standard().set("accentTheme", accent);
        const DynamicColor label = dimmed ? QB::onAccentDim() : QB::onAccent();
        const double ratio = QB::contrast(label, QB::accent(), dark);
        QVERIFY2(ratio >= 4.5, qPrintable(QStringLiteral("%1 on %2: %3:1").arg(
                                   label.resolve(dark).name(QColor::HexArgb), QB::accent().resolve(dark).name())
                                   .arg(ratio, 0, 'f', 2)));
        // The label is white or the family's own dark label, whichever reads better.
        const quint32 nearBlack = QB::family(family == playful).onAccent.dark;
        const quint32 other = label.value(dark) == 0xFFFFFF ? nearBlack : 0xFFFFFF;
        QVERIFY(label.value(dark) == 0xFFFFFF || label.value(dark) == nearBlack);
        QVERIFY(QB::contrast(DynamicColor::fixed(label.value(dark)), QB::accent(), dark)
                >= QB::contrast(DynamicColor::fixed(other), QB::accent(), dark));
    }

    void aLabelKeepsTheFamilysLookWhereItReads()
    {
        // White on classic light blue, the dark label on classic dark blue.
        QCOMPARE(QB::onAccent(), (DynamicColor{0xFFFFFF, 0x0A1A33}));
        // Coral takes the dark label in both appearances.
        useFamily(playful);
        QCOMPARE(QB::onAccent(), (DynamicColor{0x1E1A26, 0x1E1A26}));
        // A custom theme keeps its own label.
        useFamily(customOnPlayful);
        QCOMPARE(QB::onAccent(), QBCustomPalette::active()->onAccent);
    }
};

class TestTagPalette : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void cleanup() { useFamily(classic); }

    void colours_data()
    {
        QTest::addColumn<int>("family");
        QTest::addColumn<QString>("stored");  // empty: no colour stored
        QTest::addColumn<DynamicColor>("fg");
        QTest::addColumn<DynamicColor>("bg");
        const QBCustomPalette custom(CustomTheme{"C", "C", AppTheme::classic, {}});
        QTest::newRow("no colour") << int(classic) << "" << QB::C.blue << QB::C.blueSoft;
        QTest::newRow("no colour, custom theme") << int(customOnPlayful) << "" << QB::P.blue << QB::P.blueSoft;
        QTest::newRow("pink looks like red") << int(classic) << "pink" << QB::C.red << QB::C.redSoft;
        QTest::newRow("mint looks like green") << int(playful) << "mint" << QB::P.green << QB::P.greenSoft;
        QTest::newRow("cyan looks like teal") << int(classic) << "cyan" << QB::C.teal << QB::C.tealSoft;
        QTest::newRow("indigo looks like blue") << int(playful) << "indigo" << QB::P.blue << QB::P.blueSoft;
        QTest::newRow("orange") << int(playful) << "orange" << QB::P.orange << QB::P.orangeSoft;
        QTest::newRow("playful purple") << int(playful) << "purple" << QB::P.lilacText << QB::P.lilacSoft;
        QTest::newRow("custom gray: the text kind") << int(customOnClassic) << "gray" << custom.typeText
                                                    << custom.typeTextSoft;
        QTest::newRow("custom yellow: the file kind")
            << int(customOnClassic) << "yellow" << custom.typeFile << custom.typeFileSoft;
        QTest::newRow("custom green: the code kind")
            << int(customOnClassic) << "green" << DynamicColor{0x00AA00, 0x00CC00}
            << QBCustomPalette(CustomTheme{"C", "C", AppTheme::classic, {{ThemeToken::typeCode, {0x00AA00, 0x00CC00}}}})
                   .typeCodeSoft;
        QTest::newRow("custom red stays built in") << int(customOnClassic) << "red" << QB::C.red << QB::C.redSoft;
    }
    void colours()
    {
        QFETCH(int, family);
        QFETCH(QString, stored);
        QFETCH(DynamicColor, fg);
        QFETCH(DynamicColor, bg);
        useFamily(Family(family));
        const QString tag = QStringLiteral("Tag %1").arg(QTest::currentDataTag());
        if (!stored.isEmpty())
            TagManager::shared().setColor(*TagColors::fromRawValue(stored), tag.toUpper());
        QCOMPARE(QBTagPalette::colors(tag), (QBTagPalette::Colors{fg, bg}));
        QCOMPARE(QBTagPalette::colors(tag.toLower()), (QBTagPalette::Colors{fg, bg}));
    }
};

class TestContentKinds : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void cleanup() { useFamily(classic); }

    void rawValues()
    {
        QStringList raws;
        for (QBContentKind k : QBContentKind::allCases())
            raws << k.rawValue();
        QCOMPARE(raws, (QStringList{"text", "link", "image", "code", "file", "color"}));
        QVERIFY(!QBContentKind::fromRawValue("Text"));
        QCOMPARE(QBContentKind::fromRawValue("text"), QBContentKind(QBContentKind::text));
        QCOMPARE(QBContentKind(QBContentKind::code).symbol(), QStringLiteral("chevron.left.forwardslash.chevron.right"));
        QCOMPARE(QBContentKind(QBContentKind::color).label(), QStringLiteral("Color"));
    }

    void colours_data()
    {
        QTest::addColumn<int>("family");
        QTest::addColumn<int>("kind");
        QTest::addColumn<DynamicColor>("fg");
        QTest::addColumn<DynamicColor>("bg");
        QTest::addColumn<DynamicColor>("text");
        QTest::newRow("classic file is yellow") << int(classic) << int(QBContentKind::file) << QB::C.yellow
                                                << QB::C.yellowSoft << QB::C.yellow;
        QTest::newRow("classic colour is red") << int(classic) << int(QBContentKind::color) << QB::C.red
                                               << QB::C.redSoft << QB::C.red;
        QTest::newRow("playful file is sky") << int(playful) << int(QBContentKind::file) << QB::P.sky
                                             << QB::P.skySoft << QB::P.skyText;
        QTest::newRow("playful colour is sky") << int(playful) << int(QBContentKind::color) << QB::P.sky
                                               << QB::P.skySoft << QB::P.skyText;
        QTest::newRow("playful text is coral") << int(playful) << int(QBContentKind::text) << QB::P.coral
                                               << QB::P.coralSoft << QB::P.coralText;
        const QBCustomPalette custom(CustomTheme{"C", "C", AppTheme::playful, {{ThemeToken::typeCode, {0x00AA00, 0x00CC00}}}});
        QTest::newRow("custom on playful: text equals fg")
            << int(customOnPlayful) << int(QBContentKind::code) << DynamicColor{0x00AA00, 0x00CC00}
            << custom.typeCodeSoft << DynamicColor{0x00AA00, 0x00CC00};
    }
    void colours()
    {
        QFETCH(int, family);
        QFETCH(int, kind);
        QFETCH(DynamicColor, fg);
        QFETCH(DynamicColor, bg);
        QFETCH(DynamicColor, text);
        useFamily(Family(family));
        const QBContentKind k{QBContentKind::Value(kind)};
        QCOMPARE(k.fg(), fg);
        QCOMPARE(k.bg(), bg);
        QCOMPARE(k.textColor(), text);
    }
};

class TestFonts : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void faces_data()
    {
        QTest::addColumn<int>("weight");
        QTest::addColumn<QString>("face");
        QTest::newRow("thin") << int(QFont::Thin) << "Light";
        QTest::newRow("extra light") << int(QFont::ExtraLight) << "Light";
        QTest::newRow("light") << int(QFont::Light) << "Light";
        QTest::newRow("regular") << int(QFont::Normal) << "Regular";
        QTest::newRow("medium") << int(QFont::Medium) << "Medium";
        QTest::newRow("semibold") << int(QFont::DemiBold) << "SemiBold";
        QTest::newRow("bold") << int(QFont::Bold) << "Bold";
        QTest::newRow("heavy") << int(QFont::ExtraBold) << "Bold";
        QTest::newRow("black") << int(QFont::Black) << "Bold";
        QTest::newRow("in between") << 450 << "Regular";
    }
    void faces()
    {
        QFETCH(int, weight);
        QFETCH(QString, face);
        QCOMPARE(QBFonts::faceName(weight), face);
    }

    void fredokaFromTheResources()
    {
        QVERIFY(QBFonts::fredokaAvailable());
        const QFont f = QBFonts::fredoka(15, QFont::DemiBold);
        QCOMPARE(f.family(), QStringLiteral("Fredoka"));
        QCOMPARE(f.pixelSize(), 15);
        QCOMPARE(f.weight(), QFont::DemiBold);
        const QFontInfo info(f);
        QCOMPARE(info.family(), QStringLiteral("Fredoka"));
        QCOMPARE(info.styleName(), QStringLiteral("SemiBold"));
        // A weight between the faces takes the regular face.
        QCOMPARE(QFontInfo(QBFonts::fredoka(13, 450)).styleName(), QStringLiteral("Regular"));
    }

    void withoutFredokaTheSystemFont()
    {
        const QFont f = QBFonts::fredoka(15, QFont::Bold, false);
        QCOMPARE(f.family(), QBFonts::system(15, QFont::Bold).family());
        QCOMPARE(f.pixelSize(), 15);
        QCOMPARE(f.weight(), QFont::Bold);
    }
};

class TestLayoutPieces : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void flow_data()
    {
        QTest::addColumn<qreal>("width");
        QTest::addColumn<QList<QSizeF>>("sizes");
        QTest::addColumn<QList<QPointF>>("positions");
        QTest::addColumn<QSizeF>("size");
        const QList<QSizeF> three{{40, 10}, {40, 20}, {40, 15}};
        QTest::newRow("third wraps at 128") << 128.0 << three << QList<QPointF>{{0, 0}, {48, 0}, {0, 28}}
                                            << QSizeF(88, 43);
        QTest::newRow("ending exactly at the width stays")
            << 136.0 << three << QList<QPointF>{{0, 0}, {48, 0}, {96, 0}} << QSizeF(136, 20);
        QTest::newRow("a wide child rows alone")
            << 100.0 << QList<QSizeF>{{30, 10}, {150, 10}, {30, 10}}
            << QList<QPointF>{{0, 0}, {0, 18}, {0, 36}} << QSizeF(150, 46);
        QTest::newRow("unspecified width: a row each")
            << qreal(FlowLayout::unspecifiedWidth) << three << QList<QPointF>{{0, 0}, {0, 18}, {0, 46}}
            << QSizeF(40, 61);
        QTest::newRow("no children") << 100.0 << QList<QSizeF>{} << QList<QPointF>{} << QSizeF(0, 0);
    }
    void flow()
    {
        QFETCH(qreal, width);
        QFETCH(QList<QSizeF>, sizes);
        QFETCH(QList<QPointF>, positions);
        QFETCH(QSizeF, size);
        const FlowLayout::FlowResult r = FlowLayout::flowResult(width, sizes, 8);
        QCOMPARE(r.positions, positions);
        QCOMPARE(r.size, size);
    }

    void highlightPieces_data()
    {
        using P = HighlightedText::Piece;
        QTest::addColumn<QList<Utf16Range>>("ranges");
        QTest::addColumn<QList<HighlightedText::Piece>>("pieces");
        // "Hello world": 11 UTF-16 units.
        QTest::newRow("no ranges") << QList<Utf16Range>{} << QList<P>{{0, 11, false}};
        QTest::newRow("order does not matter")
            << QList<Utf16Range>{{6, 5}, {0, 5}} << QList<P>{{0, 5, true}, {5, 1, false}, {6, 5, true}};
        QTest::newRow("past the end is ignored") << QList<Utf16Range>{{6, 9}} << QList<P>{{0, 11, false}};
        QTest::newRow("negative is ignored") << QList<Utf16Range>{{-1, 3}, {2, 1}}
                                             << QList<P>{{0, 2, false}, {2, 1, true}, {3, 8, false}};
        QTest::newRow("zero length") << QList<Utf16Range>{{3, 0}} << QList<P>{{0, 11, false}};
        QTest::newRow("overlap emphasises the new part")
            << QList<Utf16Range>{{0, 5}, {3, 4}} << QList<P>{{0, 5, true}, {5, 2, true}, {7, 4, false}};
    }
    void highlightPieces()
    {
        QFETCH(QList<Utf16Range>, ranges);
        QFETCH(QList<HighlightedText::Piece>, pieces);
        QCOMPARE(HighlightedText::pieces(11, ranges), pieces);
    }

    void highlightMarkupIsEscaped()
    {
        const QString styled = HighlightedText::styledText("<b>a  &\tb</b>\r\nx", {{3, 1}}, QColor(255, 0, 0));
        QCOMPARE(styled, QStringLiteral("&lt;b&gt;<font color=\"#ffff0000\"><b>a</b></font> &nbsp;&amp; "
                                        "&nbsp;&nbsp;&nbsp;b&lt;/b&gt;<br>x"));
    }
};

class TestSymbols : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void everyTableEntryHasItsImage()
    {
        const auto &table = Symbols::shared().table();
        QVERIFY(!table.isEmpty());
        for (auto it = table.cbegin(); it != table.cend(); ++it)
            QVERIFY2(QFile::exists(u':' + Symbols::shared().url(it.key()).path()), qPrintable(it.key()));
    }

    // Symbols are named in QML by properties called `symbol` (or ending in
    // "Symbol"); every string on such a line must be in the table.
    void everySymbolTheViewsUseIsInTheTable()
    {
        const QString src = QStringLiteral(QB_FIXTURES_DIR "/../../src");
        QStringList missing;
        const QList<QmlSymbolScan::Use> uses = QmlSymbolScan::uses(src);
        for (const QmlSymbolScan::Use &use : uses)
            if (!Symbols::shared().contains(use.name))
                missing << QStringLiteral("%1:%2 %3").arg(use.file).arg(use.line).arg(use.name);
        QVERIFY(!uses.isEmpty());  // the scan found the controls' symbols
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(u'\n')));
        // The kinds' symbols, named in C++.
        for (QBContentKind k : QBContentKind::allCases())
            QVERIFY2(Symbols::shared().contains(k.symbol()), qPrintable(k.symbol()));
    }
};

QB_TEST(TestTokens)
QB_TEST(TestTagPalette)
QB_TEST(TestContentKinds)
QB_TEST(TestFonts)
QB_TEST(TestLayoutPieces)
QB_TEST(TestSymbols)
#include "tst_tokens.moc"
