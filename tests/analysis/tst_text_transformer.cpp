#include "TestSupport.h"

#include "TextTransformer.h"
#include "TransformTestSupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

class TestTextTransformer : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void apply_data()
    {
        QTest::addColumn<QString>("transform");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");
        const auto row = [](const char *name, const char *transform, const QString &in, const QString &out) {
            QTest::newRow(name) << QString::fromUtf8(transform) << in << out;
        };
        // Case changes
        row("upper full mapping", "uppercase", "straße ǆ ﬁ", "STRASSE Ǆ FI");
        row("lower final sigma", "lowercase", "ΟΔΟΣ ΑΒ", "οδος αβ");
        row("lower dotted I, no locale rules", "lowercase", "TITLE", "title");
        row("title", "titleCase", "hELLO wORLD", "Hello World");
        row("title apostrophe and digit", "titleCase", "don't stop 1st", "Don't Stop 1st");
        row("title decomposed accent", "titleCase", "e\u0301cole", "E\u0301cole");
        row("sentence", "sentenceCase", "HELLO WORLD. GOOD  BYE", "Hello world. Good  bye");
        row("sentence no space after stop", "sentenceCase", "one.two", "One.two");
        row("sentence trailing stop", "sentenceCase", "hello. ", "Hello. ");
        row("sentence trims pieces", "sentenceCase", "  a.   b", "A. B");
        row("sentence line break is no end", "sentenceCase", "one\ntwo", "One\ntwo");
        row("sentence piece starting with break", "sentenceCase", "a. \nb", "A. \nb");
        row("sentence cluster", "sentenceCase", "e\u0301TE\u0301", "E\u0301te\u0301");
        row("sentence sharp s", "sentenceCase", "ßIG", "SSig");
        // Words
        row("camel", "camelCase", "hello world", "helloWorld");
        row("snake", "snakeCase", "hello world", "hello_world");
        row("kebab", "kebabCase", "hello world", "hello-world");
        row("pascal", "pascalCase", "hello world", "HelloWorld");
        row("snake from camel", "snakeCase", "someVariableName", "some_variable_name");
        row("snake keeps acronym", "snakeCase", "XMLHttpRequest", "xmlhttp_request");
        row("kebab mixed separators", "kebabCase", "user_id-2 test", "user-id-2-test");
        row("digit then capital is one word", "snakeCase", "version2Beta", "version2beta");
        row("camel from shouting", "camelCase", "HELLO BIG world", "helloBigWorld");
        row("camel from pascal", "camelCase", "ParseHTTPResponse", "parseHttpresponse");
        row("pascal accents", "pascalCase", "élan vital", "ÉlanVital");
        row("camel emoji separates", "camelCase", "coffee☕time", "coffeeTime");
        row("camel decomposed accent", "camelCase", "caf\u0065\u0301 Noir", "caf\u0065\u0301Noir");
        row("camel nothing", "camelCase", "!!!", "!!!");
        row("snake nothing", "snakeCase", "!!!", "");
        row("kebab nothing", "kebabCase", "!!!", "");
        row("pascal nothing", "pascalCase", "!!!", "");
        // Clean up
        row("strip formatting", "stripFormatting", "  <b>x</b>  ", "  <b>x</b>  ");
        row("trim lines", "trimWhitespace", "  a  \n b \n\n", "a\nb");
        row("trim crlf is one break", "trimWhitespace", "a \r\n b", "a\nb");
        row("trim unicode spaces", "trimWhitespace", "\u2028\u00A0x\u3000\ty\t\u2029", "x\u3000\ty");
        row("blank lines", "removeBlankLines", "  x  \n\t \n\ny\n", "  x  \ny");
        row("blank lines crlf", "removeBlankLines", "a\r\nb", "a\nb");
        row("blank lines nbsp", "removeBlankLines", "a\n\u00A0\nb", "a\nb");
        // Lines
        row("sort capitals first", "sortLines", "a\nB\nb\nA", "A\nB\na\nb");
        row("sort by scalar not utf16", "sortLines", "😀\n！", "！\n😀");
        row("sort canonical", "sortLines", "f\ne\u0301\ne", "e\nf\ne\u0301");
        row("reverse", "reverseLines", "a\nb\nc", "c\nb\na");
        row("reverse crlf", "reverseLines", "a\r\nb", "b\na");
        row("sort crlf", "sortLines", "b\r\na\r\n", "\na\nb");
        row("unique crlf", "uniqueLines", "a\r\nb\r\na", "a\nb");
        row("unique", "uniqueLines", "b\na\nb\nA", "b\na\nA");
        row("unique keeps first blank", "uniqueLines", "\nx\n\nx", "\nx");
        // URL coding
        row("url encode", "urlEncode", "a b&c", "a%20b&c");
        row("url encode query characters", "urlEncode", "@!$&'()*+,-./:;=?_~", "@!$&'()*+,-./:;=?_~");
        row("url encode others", "urlEncode", "é#%\"<>[]", "%C3%A9%23%25%22%3C%3E%5B%5D");
        row("url encode emoji", "urlEncode", "😀", "%F0%9F%98%80");
        row("url decode", "urlDecode", "a%20b+c%2b", "a b+c+");
        row("url decode utf8", "urlDecode", "caf%C3%A9%e2%82%ac", "café€");
        row("url decode lone percent", "urlDecode", "100%", "100%");
        row("url decode bad hex", "urlDecode", "%zz ok%20", "%zz ok%20");
        row("url decode short at end", "urlDecode", "a%2", "a%2");
        row("url decode invalid utf8", "urlDecode", "%FF%20", "%FF%20");
        // Base64
        row("base64", "base64Encode", "abc", "YWJj");
        row("base64 padding", "base64Encode", "é", "w6k=");
        row("base64 long has no breaks", "base64Encode", QString(60, u'a'),
            "YWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFh");
        row("base64 decode", "base64Decode", "YWJj", "abc");
        row("base64 decode padded", "base64Decode", "w6k=", "é");
        row("base64 decode short", "base64Decode", "YWJ", "YWJ");
        row("base64 decode space", "base64Decode", "YW Jj", "YW Jj");
        row("base64 decode newline", "base64Decode", "YWJj\n", "YWJj\n");
        row("base64 decode url alphabet", "base64Decode", "_-__", "_-__");
        row("base64 decode too much padding", "base64Decode", "Y===", "Y===");
        row("base64 decode padding inside", "base64Decode", "YQ==YWJj", "YQ==YWJj");
        row("base64 decode not utf8", "base64Decode", "/w==", "/w==");
        // A byte-order mark is text like any other.
        row("url decode byte-order mark", "urlDecode", "%EF%BB%BFabc", QStringLiteral("\uFEFFabc"));
        row("url decode keeps a leading mark", "urlDecode", QStringLiteral("\uFEFF%41"), QStringLiteral("\uFEFFA"));
        row("base64 decode byte-order mark", "base64Decode", "77u/YWJj", QStringLiteral("\uFEFFabc"));
        row("base64 encode byte-order mark", "base64Encode", QStringLiteral("\uFEFFabc"), "77u/YWJj");
        // HTML entities
        row("entities encode", "htmlEntitiesEncode", "<a href=\"x\">&</a>", "&lt;a href=&quot;x&quot;&gt;&amp;&lt;/a&gt;");
        row("entities encode apostrophe", "htmlEntitiesEncode", "it's &amp;", "it&#39;s &amp;amp;");
        row("entities decode", "htmlEntitiesDecode", "&lt;a href=&quot;x&quot;&gt;&amp;&lt;/a&gt;", "<a href=\"x\">&</a>");
        row("entities decode ampersand first", "htmlEntitiesDecode", "&amp;lt;", "<");
        row("entities decode apostrophes", "htmlEntitiesDecode", "&#39;&#x27;&apos;", "'''");
        row("entities decode others stay", "htmlEntitiesDecode", "&nbsp;&#60;&eacute;", "&nbsp;&#60;&eacute;");
        // JSON
        row("json format", "jsonFormat", "{\"b\":[1,{},[]],\"a\":\"x/y\",\"é\":null}",
            "{\n  \"a\" : \"x\\/y\",\n  \"b\" : [\n    1,\n    {},\n    []\n  ],\n  \"é\" : null\n}");
        row("json format array", "jsonFormat", " [true, 2.5, \"q\\\"\"] \n", "[\n  true,\n  2.5,\n  \"q\\\"\"\n]");
        row("json format big integer", "jsonFormat", "[1234567890123456789]", "[\n  1234567890123456789\n]");
        row("json format number", "jsonFormat", "42", "42");
        row("json format string", "jsonFormat", "\"text\"", "\"text\"");
        row("json format invalid", "jsonFormat", "{\"a\":}", "{\"a\":}");
        row("json format trailing text", "jsonFormat", "[1] x", "[1] x");
        row("json format lone surrogate", "jsonFormat", "[\"\\ud800\"]", "[\"\\ud800\"]");
        row("json format surrogate pair", "jsonFormat", "{\"\\ud83d\\ude00\":\"\\u00e9\"}", "{\n  \"😀\" : \"é\"\n}");
        row("json minify", "jsonMinify", "{\n  \"a\" : [\n    1,\n    2\n  ],\n  \"u\" : \"a/b\"\n}",
            "{\"a\":[1,2],\"u\":\"a\\/b\"}");
        row("json minify fragment", "jsonMinify", " 7 ", " 7 ");
        // Every number keeps the digits it was written with.
        row("json format beyond 64 bits", "jsonFormat", "[12345678901234567890]", "[\n  12345678901234567890\n]");
        row("json minify beyond 64 bits", "jsonMinify", "{\"n\": -123456789012345678901234567890}",
            "{\"n\":-123456789012345678901234567890}");
        row("json numbers as written", "jsonMinify", "[1.50, 1E5, -0, 2.5e-3, 0.1000000000000000055511151231257827, 1e400]",
            "[1.50,1E5,-0,2.5e-3,0.1000000000000000055511151231257827,1e400]");
        row("json repeated key keeps the last value", "jsonMinify", "{\"a\":1,\"b\":0,\"a\":2}", "{\"a\":2,\"b\":0}");
        row("json control character in a string", "jsonMinify", "[\"a\tb\"]", "[\"a\\tb\"]");
        row("json point without digits", "jsonMinify", "[1.]", "[1.]");
        row("json fraction without integer", "jsonMinify", "[.5]", "[.5]");
        row("json leading zero", "jsonMinify", "[01]", "[01]");
        row("json unknown escape", "jsonMinify", "[\"\\x\"]", "[\"\\x\"]");
        row("json trailing comma", "jsonMinify", "[1,]", "[1,]");
        row("json after a byte-order mark", "jsonFormat", QStringLiteral("\uFEFF{\"a\":1}"), "{\n  \"a\" : 1\n}");
        // Escapes
        row("escape", "escapeString", "\t\"\u001B", "\\t\\\"\\u001B");
        row("escape controls", "escapeString", QStringLiteral("a\\b\n\r\b\f\u0001\u001F"),
            "a\\\\b\\n\\r\\b\\f\\u0001\\u001F");
        row("escape leaves the rest", "escapeString", "/\u007F é😀\u2028'", "/\u007F é😀\u2028'");
    }
    void apply()
    {
        QFETCH(QString, transform);
        QFETCH(QString, input);
        QFETCH(QString, expected);
        QCOMPARE(TextTransformer::apply(transformNamed(transform), input), expected);
    }

    void stripHTML_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("expected");
        QTest::newRow("inline") << "<p>Hello <b>world</b> &amp; more</p>" << "Hello world & more";
        QTest::newRow("blocks break lines") << "<p>one</p><p>two<br>three</p>" << "one\ntwo\nthree";
        QTest::newRow("named entities") << "caf&eacute;&nbsp;&lt;3" << "café <3";
        QTest::newRow("no scripts or styles")
            << "<style>p{color:red}</style><script>alert(1)</script><p>ok</p>" << "ok";
        QTest::newRow("image leaves nothing") << "a<img src=\"pic.png\">b" << "ab";
        QTest::newRow("plain text collapses") << "a  b\nc" << "a b c";
    }
    void stripHTML()
    {
        QFETCH(QString, html);
        QFETCH(QString, expected);
        QCOMPARE(TextTransformer::apply(TextTransform::stripHTML, html), expected);
    }

    // A style sheet beside the clip would keep the spaces if it were loaded.
    void stripHTMLLoadsNoResources()
    {
        QTemporaryDir dir;
        QFile css(dir.filePath(QStringLiteral("keep.css")));
        QVERIFY(css.open(QIODevice::WriteOnly));
        css.write("p { white-space: pre }");
        css.close();
        const QString url = QUrl::fromLocalFile(css.fileName()).toString();
        const QString html = QStringLiteral("<html><head><link rel=\"stylesheet\" type=\"text/css\" href=\"%1\">"
                                            "</head><body><p>a   b</p></body></html>")
                                 .arg(url);
        QCOMPARE(TextTransformer::apply(TextTransform::stripHTML, html), QStringLiteral("a b"));
    }

    void isApplicable_data()
    {
        QTest::addColumn<QString>("transform");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("applicable");
        const auto row = [](const char *name, const char *transform, const QString &text, bool applicable) {
            QTest::newRow(name) << QString::fromUtf8(transform) << text << applicable;
        };
        row("tag", "stripHTML", "say <b>hi</b>", true);
        row("tag across lines", "stripHTML", "<div\nclass=x>", true);
        row("comparison is no tag", "stripHTML", "1 < 2 and 3 > 2", false);
        row("unclosed tag", "stripHTML", "<a href", false);
        row("closing tag only", "stripHTML", "</b>", false);
        row("url decode", "urlDecode", "a%20b", true);
        row("url decode no percent", "urlDecode", "abc", false);
        row("url decode lone percent", "urlDecode", "100%", false);
        row("url decode invalid utf8", "urlDecode", "%FF", false);
        row("base64", "base64Decode", "YWJj", true);
        row("base64 nul byte is text", "base64Decode", "AA==", true);
        row("base64 three characters", "base64Decode", "YW=", false);
        row("base64 not utf8", "base64Decode", "abcd", false);
        row("base64 only padding", "base64Decode", "====", false);
        row("entities", "htmlEntitiesDecode", "a &amp; b", true);
        row("entities unknown", "htmlEntitiesDecode", "&nbsp;", false);
        row("json object", "jsonFormat", "{}", true);
        row("json array padded", "jsonMinify", "\n [1] \n", true);
        row("json fragment", "jsonFormat", "42", false);
        row("json broken", "jsonMinify", "{", false);
        row("json after a byte-order mark", "jsonFormat", QStringLiteral("\uFEFF[1]"), true);
        row("url decode to a byte-order mark", "urlDecode", "%EF%BB%BF", true);
        row("case always", "uppercase", "x", true);
        row("lines always", "sortLines", "\n", true);
    }
    void isApplicable()
    {
        QFETCH(QString, transform);
        QFETCH(QString, text);
        QFETCH(bool, applicable);
        QCOMPARE(TextTransformer::isApplicable(transformNamed(transform), text), applicable);
    }

    void emptyText()
    {
        for (TextTransform t : TextTransform::allCases()) {
            QVERIFY2(!TextTransformer::isApplicable(t, QString()), qPrintable(t.rawValue()));
            const QString out = TextTransformer::apply(t, QString());
            QVERIFY2(out.isEmpty(), qPrintable(t.rawValue()));
        }
        QVERIFY(TextTransformer::suggestions(QString(), true).isEmpty());
    }

    void isValidJSON_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::newRow("object") << "{\"a\":1}" << true;
        QTest::newRow("array with surrounding space") << " \n[1, 2]\t" << true;
        QTest::newRow("no-break space trimmed") << "\u00A0{}\u2028" << true;
        QTest::newRow("number") << "42" << false;
        QTest::newRow("string") << "\"text\"" << false;
        QTest::newRow("missing value") << "{\"a\":}" << false;
        QTest::newRow("trailing text") << "[1] x" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("1,024 levels") << QString(QString(1024, u'[') + QString(1024, u']')) << true;
        QTest::newRow("byte-order mark first") << QStringLiteral("\uFEFF {\"a\":1}") << true;
        QTest::newRow("byte-order mark alone") << QStringLiteral("\uFEFF") << false;
        QTest::newRow("1,025 levels") << QString(QString(1025, u'[') + QString(1025, u']')) << false;
    }
    void isValidJSON()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QCOMPARE(TextTransformer::isValidJSON(text), valid);
    }

    void suggestions_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("isCode");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("json") << "{\"a\":1}" << false << QStringList{"jsonFormat", "jsonMinify"};
        QTest::newRow("sentence") << "Hello there friend" << false
                                  << QStringList{"titleCase", "uppercase", "lowercase"};
        QTest::newRow("padded") << "  hello " << false << QStringList{"trimWhitespace"};
        QTest::newRow("trailing line break") << "hello\n" << false << QStringList{"trimWhitespace"};
        QTest::newRow("percent coded") << "a%20b" << false << QStringList{"urlDecode"};
        QTest::newRow("base64") << "aGVsbG8=" << false << QStringList{"base64Decode"};
        QTest::newRow("base64 with line break")
            << "aGVsbG8=\n" << false << QStringList{"trimWhitespace"};
        QTest::newRow("word that decodes to junk") << "abcd" << false
                                                   << QStringList{"titleCase", "uppercase", "lowercase"};
        QTest::newRow("html") << "<b>bold</b> text" << false << QStringList{"stripHTML"};
        QTest::newRow("code with blank line") << "int a;\n  \nint b;" << true
                                              << QStringList{"removeBlankLines", "escapeString"};
        QTest::newRow("code without blank line") << "int a;" << true << QStringList{"escapeString"};
        QTest::newRow("code with CR LF, no blank line") << "int a;\r\nint b;" << true << QStringList{"escapeString"};
        QTest::newRow("blank lines only count for code") << "a\n\nb" << false
                                                         << QStringList{"titleCase", "uppercase", "lowercase"};
        QTest::newRow("at most three") << "\n{\"a\":\n\n1}" << true
                                       << QStringList{"jsonFormat", "jsonMinify", "removeBlankLines"};
        QTest::newRow("html with padding") << " <i>x</i>" << false << QStringList{"trimWhitespace", "stripHTML"};
    }
    void suggestions()
    {
        QFETCH(QString, text);
        QFETCH(bool, isCode);
        QFETCH(QStringList, expected);
        QCOMPARE(transformIds(TextTransformer::suggestions(text, isCode)), expected);
    }

    void escapeStringMatchesTheTransform()
    {
        const QString text = QStringLiteral("say \"hi\"\n");
        QCOMPARE(TextTransformer::escapeString(text), QStringLiteral("say \\\"hi\\\"\\n"));
        QCOMPARE(TextTransformer::apply(TextTransform::escapeString, text), TextTransformer::escapeString(text));
    }

    // Long hostile inputs must come back promptly and intact.
    void longInputsStayLinear()
    {
        const QString angles = QStringLiteral("<a").repeated(200000);
        QVERIFY(!TextTransformer::isApplicable(TextTransform::stripHTML, angles));
        QCOMPARE(TextTransformer::apply(TextTransform::urlDecode, angles), angles);
        const QString nested = QString(5000, u'[') + QString(5000, u']');
        QCOMPARE(TextTransformer::apply(TextTransform::jsonFormat, nested), nested);
    }
};

QB_TEST(TestTextTransformer)
#include "tst_text_transformer.moc"
