#include "CodeColorCache.h"
#include "CodeHTMLParser.h"
#include "DetailTestSupport.h"
#include "TestSupport.h"

using detailtest::describe;

class CodeHTMLParserTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void parse_data()
    {
        QTest::addColumn<QString>("markup");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("runs");

        QTest::newRow("no elements: no runs") << "let x = 1" << "let x = 1" << "";
        QTest::newRow("one span") << "<span class=\"hljs-keyword\">let</span> x" << "let x" << "0+3:keyword";
        QTest::newRow("runs in order")
            << "<span class=\"hljs-keyword\">return</span> <span class=\"hljs-number\">42</span>;"
            << "return 42;" << "0+6:keyword 7+2:number";
        QTest::newRow("unknown inner class keeps the outer role")
            << "<span class=\"hljs-string\">\"a<span class=\"hljs-operator\">+</span>b\"</span>" << "\"a+b\""
            << "0+5:string";
        QTest::newRow("subst splits the outer run")
            << "<span class=\"hljs-string\">`a${<span class=\"hljs-subst\">x</span>}b`</span>" << "`a${x}b`"
            << "0+4:string 5+3:string";
        QTest::newRow("known inner class wins")
            << "<span class=\"hljs-function\"><span class=\"hljs-keyword\">def</span> <span class=\"hljs-title\">f</span></span>"
            << "def f" << "0+3:keyword 4+1:function";
        QTest::newRow("unknown outer class: no run")
            << "<span class=\"hljs-operator\">+</span><span class=\"hljs-punctuation\">;</span>" << "+;" << "";
        QTest::newRow("element without class takes the parent's role")
            << "<span class=\"hljs-comment\">// a <span>b</span></span>" << "// a b" << "0+6:comment";
        QTest::newRow("class attribute after others")
            << "<span data-x=\"1\" class=\"hljs-number\">7</span>" << "7" << "0+1:number";
        QTest::newRow("class without closing quote: parent role")
            << "<span class=\"hljs-string\">a<span class=\"hljs-number>b</span></span>" << "ab" << "0+2:string";
        QTest::newRow("adjacent elements of one role make one run")
            << "<span class=\"hljs-string\">a</span><span class=\"hljs-string\">b</span>" << "ab"
            << "0+2:string";
        QTest::newRow("plain element switches colour off")
            << "<span class=\"hljs-tag\">&lt;<span class=\"hljs-name\">a</span>&gt;</span>" << "<a>" << "1+1:keyword";

        // References.
        QTest::newRow("lt and gt inside a string run")
            << "<span class=\"hljs-string\">&quot;&lt;b&gt;&quot;</span>" << "\"<b>\"" << "0+5:string";
        QTest::newRow("amp and apos") << "a &amp;&amp; b &apos;" << "a && b '" << "";
        QTest::newRow("decimal and hex references") << "&#65;&#x42;&#X43;" << "ABC" << "";
        QTest::newRow("reference above U+FFFF counts two units")
            << "<span class=\"hljs-string\">&#x1F600;</span>x" << QString::fromUtf16(u"\U0001F600x") << "0+2:string";
        QTest::newRow("unknown name stays as written") << "&nbsp;" << "&nbsp;" << "";
        QTest::newRow("names are case-sensitive") << "&AMP;" << "&AMP;" << "";
        QTest::newRow("surrogate number stays") << "&#xD800;" << "&#xD800;" << "";
        QTest::newRow("number above U+10FFFF stays") << "&#x110000;" << "&#x110000;" << "";
        QTest::newRow("number over 32 bits stays") << "&#99999999999;" << "&#99999999999;" << "";
        QTest::newRow("no digits stays") << "&#;&#x;" << "&#;&#x;" << "";
        QTest::newRow("semicolon 12 or more units away stays") << "&abcdefghijk;" << "&abcdefghijk;" << "";
        QTest::newRow("lone ampersand") << "a & b" << "a & b" << "";
        QTest::newRow("ampersand at the end") << "a&" << "a&" << "";

        // Refusals.
        QTest::newRow("mismatch with the expected text") << "let y" << "let x" << "nothing";
        QTest::newRow("longer than expected") << "abc" << "ab" << "nothing";
        QTest::newRow("unknown reference is not decoded") << "a&nbsp;b" << QString::fromUtf16(u"a\u00A0b") << "nothing";
        QTest::newRow("lt without gt") << "<span class=\"hljs-keyword\"" << "" << "nothing";
        QTest::newRow("stray closing tag") << "a</span>" << "a" << "nothing";
        QTest::newRow("element left open") << "<span class=\"hljs-keyword\">let" << "let" << "nothing";
    }

    void parse()
    {
        QFETCH(QString, markup);
        QFETCH(QString, expected);
        QFETCH(QString, runs);
        QCOMPARE(describe(CodeHTMLParser::parse(markup, expected)), runs);
    }

    void emptyMarkupGivesEmptyRuns()
    {
        const auto runs = CodeHTMLParser::parse(u"", u"");
        QVERIFY(runs.has_value());
        QVERIFY(runs->isEmpty());
    }

    void roleForClass_data()
    {
        QTest::addColumn<QString>("classValue");
        QTest::addColumn<QString>("role");

        QTest::newRow("empty") << "" << "none";
        QTest::newRow("spaces only") << "   " << "none";
        QTest::newRow("unknown") << "hljs-operator" << "none";
        QTest::newRow("case-sensitive") << "hljs-Keyword" << "none";
        QTest::newRow("without prefix") << "keyword" << "keyword";
        QTest::newRow("keyword") << "hljs-keyword" << "keyword";
        QTest::newRow("bullet") << "hljs-bullet" << "keyword";
        QTest::newRow("built_in") << "hljs-built_in" << "type";
        QTest::newRow("selector-pseudo") << "hljs-selector-pseudo" << "type";
        QTest::newRow("section") << "hljs-section" << "function";
        QTest::newRow("regexp") << "hljs-regexp" << "string";
        QTest::newRow("literal") << "hljs-literal" << "number";
        QTest::newRow("quote") << "hljs-quote" << "comment";
        QTest::newRow("attr") << "hljs-attr" << "meta";
        QTest::newRow("addition") << "hljs-addition" << "addition";
        QTest::newRow("deletion") << "hljs-deletion" << "deletion";
        QTest::newRow("subst") << "hljs-subst" << "plain";
        QTest::newRow("params") << "hljs-params" << "plain";
        QTest::newRow("title") << "hljs-title" << "function";
        QTest::newRow("title class_") << "hljs-title class_" << "type";
        QTest::newRow("title function_") << "hljs-title function_" << "function";
        QTest::newRow("title class_ without prefix") << "title class_" << "type";
        QTest::newRow("prefix only on the first piece") << "hljs-title hljs-class_" << "function";
        QTest::newRow("variable") << "hljs-variable" << "type";
        QTest::newRow("variable language_") << "hljs-variable language_" << "keyword";
        QTest::newRow("variable constant_") << "hljs-variable constant_" << "number";
        QTest::newRow("extra spaces") << "  hljs-title   class_ " << "type";
        QTest::newRow("first piece decides") << "hljs-operator hljs-keyword" << "none";
    }

    void roleForClass()
    {
        QFETCH(QString, classValue);
        QFETCH(QString, role);
        const auto r = CodeHTMLParser::roleForClass(classValue);
        QCOMPARE(r ? codeTokenRoleName(*r) : QStringLiteral("none"), role);
    }

    void rawValues()
    {
        QCOMPARE(codeTokenRole(0), CodeTokenRole::plain);
        QCOMPARE(codeTokenRole(9), CodeTokenRole::deletion);
        QVERIFY(!codeTokenRole(10));
        QVERIFY(!codeTokenRole(255));
    }
};

class CodeColorCacheTest : public QObject
{
    Q_OBJECT

    static CodeColorRuns runsOf(int n) { return {{0, n, CodeTokenRole::keyword}}; }
    static CodeColorCache::Key key(int i) { return CodeColorCache::Key::forText(QString::number(i), std::nullopt); }

private Q_SLOTS:
    void init() { CodeColorCache::clear(); }

    void keysCompareTextAndLanguage()
    {
        using K = CodeColorCache::Key;
        QCOMPARE(K::forText(u"x", CodeLanguage::swift), K::forText(u"x", CodeLanguage::swift));
        QCOMPARE(K::forText(u"x", std::nullopt), K::forText(u"x", std::nullopt));
        QVERIFY(K::forText(u"x", CodeLanguage::swift) != K::forText(u"x", std::nullopt));
        QVERIFY(K::forText(u"x", CodeLanguage::swift) != K::forText(u"y", CodeLanguage::swift));
    }

    void differentTextsNeverShareRuns()
    {
        // Texts whose 32-bit hashes could meet still have their own entries.
        CodeColorCache::store(runsOf(1), CodeColorCache::Key::forText(u"Aa", std::nullopt));
        QVERIFY(!CodeColorCache::get(CodeColorCache::Key::forText(u"BB", std::nullopt)));
        QCOMPARE(CodeColorCache::get(CodeColorCache::Key::forText(u"Aa", std::nullopt)), runsOf(1));
    }

    void evictsTheLeastRecentlyUsed()
    {
        for (int i = 0; i < CodeColorCache::capacity; ++i)
            CodeColorCache::store(runsOf(i), key(i));
        // A hit protects key 0; storing a ninth evicts key 1.
        QCOMPARE(CodeColorCache::get(key(0)), runsOf(0));
        CodeColorCache::store(runsOf(8), key(8));
        QCOMPARE(CodeColorCache::order().size(), CodeColorCache::capacity);
        QVERIFY(!CodeColorCache::get(key(1)));
        QCOMPARE(CodeColorCache::get(key(0)), runsOf(0));
        QCOMPARE(CodeColorCache::get(key(8)), runsOf(8));
    }

    void missLeavesTheOrderAlone()
    {
        CodeColorCache::store(runsOf(1), key(1));
        CodeColorCache::store(runsOf(2), key(2));
        QVERIFY(!CodeColorCache::get(key(3)));
        QCOMPARE(CodeColorCache::order(), (QList<CodeColorCache::Key>{key(1), key(2)}));
    }

    void storingTwiceKeepsOneEntry()
    {
        CodeColorCache::store(runsOf(1), key(1));
        CodeColorCache::store(runsOf(2), key(2));
        CodeColorCache::store(runsOf(3), key(1));
        QCOMPARE(CodeColorCache::order(), (QList<CodeColorCache::Key>{key(2), key(1)}));
        QCOMPARE(CodeColorCache::get(key(1)), runsOf(3));
    }
};

class CodeLanguageMappingTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void hljsName_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("grammar");
        const char *rows[][2] = {
            {"JavaScript", "javascript"}, {"TypeScript", "typescript"}, {"Python", "python"},
            {"HTML", "xml"},              {"CSS", "css"},               {"SCSS", "scss"},
            {"JSON", "json"},             {"XML", "xml"},               {"Swift", "swift"},
            {"Go", "go"},                 {"Rust", "rust"},             {"Java", "java"},
            {"Kotlin", "kotlin"},         {"C#", "csharp"},             {"C++", "cpp"},
            {"C", "c"},                   {"PHP", "php"},               {"Ruby", "ruby"},
            {"SQL", "sql"},               {"Shell", "bash"},            {"YAML", "yaml"},
            {"Markdown", "markdown"},     {"Dart", "dart"},             {"Objective-C", "objectivec"},
        };
        for (const auto &row : rows)
            QTest::newRow(row[0]) << QString::fromUtf8(row[0]) << QString::fromUtf8(row[1]);
    }

    void hljsName()
    {
        QFETCH(QString, language);
        QFETCH(QString, grammar);
        const auto l = CodeLanguage::fromRawValue(language);
        QVERIFY(l);
        QCOMPARE(l->hljsName(), grammar);
    }
};

QB_TEST(CodeHTMLParserTest)
QB_TEST(CodeColorCacheTest)
QB_TEST(CodeLanguageMappingTest)

#include "tst_codeparser.moc"
