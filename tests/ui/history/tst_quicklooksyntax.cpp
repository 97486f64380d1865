#include "TestSupport.h"

#include "QuickLookSyntax.h"

#include <QTest>

using Token = QuickLookSyntax::Token;

namespace {

// The line's runs as "text:kind" pieces, plain pieces as their text alone.
QStringList pieces(const QString &line)
{
    QStringList out;
    for (const QuickLookSyntax::Run &run : QuickLookSyntax::highlight(line)) {
        const QString text = line.mid(run.start, run.length);
        switch (run.token) {
        case Token::plain: out << text; break;
        case Token::comment: out << text + QStringLiteral(":comment"); break;
        case Token::literal: out << text + QStringLiteral(":literal"); break;
        case Token::number: out << text + QStringLiteral(":number"); break;
        case Token::keyword: out << text + QStringLiteral(":keyword"); break;
        case Token::typeName: out << text + QStringLiteral(":type"); break;
        }
    }
    return out;
}

} // namespace

// Quick Look's one-pass colouring of a line, and the swatch of a colour text.
class TestQuickLookSyntax : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void highlight_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QStringList>("pieces");
        QTest::newRow("keyword, number, comment")
            << "let total = 42 // sum"
            << QStringList{"let:keyword", " total = ", "42:number", " ", "// sum:comment"};
        QTest::newRow("hash comment after blanks") << "  # note" << QStringList{"  ", "# note:comment"};
        QTest::newRow("hash without a space") << "#include <stdio.h>" << QStringList{"#include <stdio.h>"};
        QTest::newRow("hash after other characters") << "a # b" << QStringList{"a # b"};
        QTest::newRow("hash ending the line") << "#" << QStringList{"#"};
        QTest::newRow("escaped quote and an open literal")
            << "x = 'it\\'s' + \"open" << QStringList{"x = ", "'it\\'s':literal", " + ", "\"open:literal"};
        QTest::newRow("backquote") << "`a` b" << QStringList{"`a`:literal", " b"};
        QTest::newRow("upper-case identifiers") << "String Vector3 Foo_bar"
                                                << QStringList{"String:type", " ", "Vector3:type", " ", "Foo_bar:type"};
        QTest::newRow("upper-case keywords first") << "Self True SELECT select"
                                                   << QStringList{"Self:keyword", " ", "True:keyword", " ",
                                                                  "SELECT:keyword", " ", "select:keyword"};
        QTest::newRow("not keywords") << "Select SELECTED _Private total"
                                      << QStringList{"Select:type", " ", "SELECTED:type", " _Private total"};
        QTest::newRow("numbers") << "0xFF_FF 1.5e3 3.14f"
                                 << QStringList{"0xFF_FF:number", " ", "1.5e3:number", " ", "3.14f:number"};
        QTest::newRow("number then identifier") << "42px" << QStringList{"42:number", "px"};
        QTest::newRow("capital X ends a number") << "0X1F" << QStringList{"0:number", "X1F:type"};
        QTest::newRow("vulgar fraction") << "a ½ b" << QStringList{"a ", "½:number", " b"};
        QTest::newRow("Arabic-Indic digit") << "x ٣" << QStringList{"x ", "٣:number"};
        QTest::newRow("empty") << "" << QStringList{};
        QTest::newRow("emoji with a modifier stays whole")
            << "\"👍🏽\" ok" << QStringList{"\"👍🏽\":literal", " ok"};
    }
    void highlight()
    {
        QFETCH(QString, line);
        QFETCH(QStringList, pieces);
        QCOMPARE(::pieces(line), pieces);
    }

    void theKeywordSetHasSeventyFiveWords() { QCOMPARE(QuickLookSyntax::keywords().size(), 75); }

    void styledTextKeepsSpacesAndEscapes()
    {
        const QString line = QStringLiteral("if a<b  // \"x\" & y");
        const QString html = QuickLookSyntax::styled(line, QuickLookSyntax::highlight(line),
                                                     {{int(Token::keyword), QColor(0x11, 0x22, 0x33)},
                                                      {int(Token::comment), QColor(0x44, 0x55, 0x66)}});
        QCOMPARE(html, QStringLiteral("<font color=\"#112233\">if</font>&nbsp;a&lt;b&nbsp;&nbsp;"
                                      "<font color=\"#445566\">//&nbsp;&quot;x&quot;&nbsp;&amp;&nbsp;y</font>"));
    }

    void fromHex_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("color");
        const QColor grey = QColor::fromRgbF(0.5f, 0.5f, 0.5f);
        QTest::newRow("blanks around") << " #1a2b3c \n" << QColor(0x1a, 0x2b, 0x3c);
        QTest::newRow("without #") << "1A2B3C" << QColor(0x1a, 0x2b, 0x3c);
        QTest::newRow("# anywhere") << "#12#34#56" << QColor(0x12, 0x34, 0x56);
        QTest::newRow("three digits") << "#ABC" << grey;
        QTest::newRow("eight digits") << "#1A2B3C4D" << grey;
        QTest::newRow("a word") << "red" << grey;
        QTest::newRow("a prefix is no digit") << "0x1234" << grey;
        QTest::newRow("plus sign") << "+12345" << QColor(0x01, 0x23, 0x45);
        QTest::newRow("minus before zeros") << "-00000" << QColor(0, 0, 0);
        QTest::newRow("minus before a number") << "-12345" << grey;
    }
    void fromHex()
    {
        QFETCH(QString, text);
        QFETCH(QColor, color);
        QCOMPARE(QuickLookColorHelper::fromHex(text), color);
    }
};

QB_TEST(TestQuickLookSyntax)
#include "tst_quicklooksyntax.moc"
