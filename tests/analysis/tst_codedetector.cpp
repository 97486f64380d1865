#include "TestSupport.h"

#include "ClipboardItem.h"
#include "CodeDetector.h"
#include "CodeHeuristics.h"

#include <QDir>
#include <QFile>

using namespace Qt::StringLiterals;

namespace {
// "none" for no language, else the display name.
QString nameOf(std::optional<CodeLanguage> language)
{
    return language ? language->rawValue() : u"none"_s;
}

QList<QStringView> linesOf(const QString &text)
{
    return CodeDetector::lines(text);
}
} // namespace

class CodeLanguageTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void displayNamesRoundTrip()
    {
        const QList<CodeLanguage> &all = CodeLanguage::allCases();
        QCOMPARE(all.size(), 24);
        QCOMPARE(all.first(), CodeLanguage::javascript);
        QCOMPARE(all.last(), CodeLanguage::objectivec);
        for (CodeLanguage language : all)
            QCOMPARE(CodeLanguage::fromRawValue(language.rawValue()), language);
    }

    void fromRawValue_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        QTest::newRow("C#") << "C#" << "C#";
        QTest::newRow("Objective-C") << "Objective-C" << "Objective-C";
        QTest::newRow("lower case") << "javascript" << "none";
        QTest::newRow("case name, not display name") << "csharp" << "none";
        QTest::newRow("padded") << " Go" << "none";
        QTest::newRow("empty") << "" << "none";
    }
    void fromRawValue()
    {
        QFETCH(QString, name);
        QFETCH(QString, expected);
        QCOMPARE(nameOf(CodeLanguage::fromRawValue(name)), expected);
    }
};

class CodeFileNameTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void fromExtension_data()
    {
        QTest::addColumn<QString>("extension");
        QTest::addColumn<QString>("expected");
        QTest::newRow("py") << "py" << "Python";
        QTest::newRow("upper case") << "PY" << "Python";
        QTest::newRow("tsx") << "tsx" << "TypeScript";
        QTest::newRow("sass is scss") << "sass" << "SCSS";
        QTest::newRow("c++") << "c++" << "C++";
        QTest::newRow("h is C") << "H" << "C";
        QTest::newRow("m is Objective-C") << "m" << "Objective-C";
        QTest::newRow("cs") << "cs" << "C#";
        QTest::newRow("zsh") << "zsh" << "Shell";
        QTest::newRow("markdown") << "markdown" << "Markdown";
        QTest::newRow("with a dot") << ".py" << "none";
        QTest::newRow("unknown") << "txt" << "none";
        QTest::newRow("empty") << "" << "none";
    }
    void fromExtension()
    {
        QFETCH(QString, extension);
        QFETCH(QString, expected);
        QCOMPARE(nameOf(CodeDetector::detectFromExtension(extension)), expected);
    }

    void fromFilename_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        QTest::newRow("Makefile") << "Makefile" << "Shell";
        QTest::newRow("MAKEFILE") << "MAKEFILE" << "Shell";
        QTest::newRow("Dockerfile") << "Dockerfile" << "Shell";
        QTest::newRow("Dockerfile with a suffix") << "Dockerfile.dev" << "none";
        QTest::newRow("Podfile") << "Podfile" << "Ruby";
        QTest::newRow("gemfile") << "gemfile" << "Ruby";
        QTest::newRow("dotted start-up file") << ".zshrc" << "Shell";
        QTest::newRow("ordinary word ending in rc") << "src" << "Shell";
        QTest::newRow("extension is not removed") << "main.py" << "none";
        QTest::newRow("unknown") << "README" << "none";
    }
    void fromFilename()
    {
        QFETCH(QString, name);
        QFETCH(QString, expected);
        QCOMPARE(nameOf(CodeDetector::detectFromFilename(name)), expected);
    }
};

// The quick format tests and the thresholds of the content pipeline.
class CodeContentTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void detectFromContent_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("three characters") << "a=1" << "none";
        QTest::newRow("white space only") << " \n\t \r\n " << "none";
        QTest::newRow("short after trimming") << "\n\n  ls  \n" << "none";
        QTest::newRow("JSON object") << "{\"name\": \"quill\", \"tags\": [1, 2]}" << "JSON";
        QTest::newRow("JSON array, padded") << "\n  [1, 2, 3]  \n" << "JSON";
        QTest::newRow("brace that is not JSON") << "{not json at all" << "none";
        QTest::newRow("shebang wins over Python")
            << "#!/usr/bin/env python3\nimport os\n\ndef main():\n    print(os.getcwd())\n" << "Shell";
        QTest::newRow("upper-case HTML doctype") << "<!DOCTYPE HTML>\n<title>x</title>" << "HTML";
        QTest::newRow("other doctype") << "<!DOCTYPE note SYSTEM \"note.dtd\">\n<note/>" << "XML";
        QTest::newRow("html element") << "<html><body>Hi</body></html>" << "HTML";
        QTest::newRow("xml declaration") << "<?xml version=\"1.0\"?>\n<a/>" << "XML";
        QTest::newRow("php opening tag") << "<?php echo 'hi'; ?>" << "PHP";
        QTest::newRow("inline tags without html markers") << "<b>bold</b> and <i>italic</i>" << "XML";
        QTest::newRow("inline tags with a span") << "<b>bold</b> and <span>more</span>" << "HTML";
        QTest::newRow("tags that do not start the text") << "Some <b>bold</b> and <i>italic</i> words" << "none";
        QTest::newRow("YAML front matter") << "---\ntitle: Hello\n" << "YAML";
        QTest::newRow("YAML key with empty value") << "---\n\nitems:\n  - one\n" << "YAML";
        QTest::newRow("rules without keys") << "---\n---\n" << "none";
        QTest::newRow("heading and fence")
            << "# Setup\n\nRun this:\n\n```\nnpm install\n```\n" << "Markdown";
        QTest::newRow("heading without fence") << "# Setup\n\nRun the installer and wait." << "none";
        QTest::newRow("SQL query") << "SELECT name FROM users;" << "SQL";
        QTest::newRow("shell command") << "git status" << "Shell";
        QTest::newRow("prose") << "Thanks for the update, I will look at it tomorrow morning." << "none";
        QTest::newRow("PHP keywords without a dollar")
            << "function greet() {\n  echo 'hello';\n  return 1;\n}" << "JavaScript";
        // A byte-order mark before a file's text is no part of its code.
        QTest::newRow("JSON after a byte-order mark") << QStringLiteral("\uFEFF{\"a\": [1, 2]}") << "JSON";
        QTest::newRow("shebang after a byte-order mark") << QStringLiteral("\uFEFF#!/bin/sh\necho hi") << "Shell";
        QTest::newRow("YAML after a byte-order mark") << QStringLiteral("\uFEFF---\ntitle: Hello\n") << "YAML";
        QTest::newRow("PHP keywords with a dollar")
            << "function greet($name) {\n  echo $name;\n  return $this->x;\n}" << "PHP";
    }
    void detectFromContent()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(nameOf(CodeDetector::detectFromContent(text)), expected);
    }

    void onlyTheFirst8000CharactersAreJudged()
    {
        QString array = u"["_s;
        while (array.size() < 9000)
            array += u"1, "_s;
        array += u"1]"_s;
        QCOMPARE(nameOf(CodeDetector::detectFromContent(QString(array.left(7990) + u"1]"_s))), u"JSON"_s);
        QVERIFY(CodeDetector::detectFromContent(array) != CodeLanguage::json);
    }

    void regexCache()
    {
        const auto a = CodeDetector::regex(u"ab+c"_s, true, false);
        QVERIFY(a);
        QCOMPARE(CodeDetector::regex(u"ab+c"_s, true, false), a);
        QVERIFY(CodeDetector::regex(u"ab+c"_s, false, false) != a);
        QVERIFY(!CodeDetector::regex(u"(unclosed"_s, false, false));
        QCOMPARE(CodeDetector::matchCount(u"(unclosed"_s, u"(unclosed", false, false, 5), 0);
        QCOMPARE(CodeDetector::matchCount(u"^x"_s, u"x\nx\nx\nx", false, true, 3), 3);
        QCOMPARE(CodeDetector::matchCount(u"^x"_s, u"x\nx\nx\nx", false, false, 3), 1);
        QCOMPARE(CodeDetector::matchCount(u"ABC"_s, u"abc abc", true, false, 1), 1);
    }

    // A search the engine gives up on is no count and no "not found": the
    // pattern tests say so, and the content guess then answers nothing.
    void unfinishedSearchIsNoAnswer_data()
    {
        QTest::addColumn<qsizetype>("limit");
        QTest::addColumn<QString>("prefix");
        QTest::newRow("whether it occurs") << qsizetype(1) << QString();
        // One match first, then a search that cannot finish.
        QTest::newRow("up to a count") << qsizetype(3) << u"x"_s;
        QTest::newRow("every match") << std::numeric_limits<qsizetype>::max() << u"x"_s;
    }
    void unfinishedSearchIsNoAnswer()
    {
        QFETCH(qsizetype, limit);
        QFETCH(QString, prefix);
        // Four groups in a loop spend the engine's backtracking stack.
        const QString pattern = u"x|(?:(a)|(b)|(c)|(d))*e"_s;
        const QString text = prefix + QString(150000, u'a');
        QVERIFY_THROWS_EXCEPTION(CodeDetector::UnfinishedSearch,
                                 CodeDetector::matchCount(pattern, text, false, false, limit));
    }
};

// The classifiers behind the content pipeline.
class CodeClassifierTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void lines()
    {
        const QString text = u"a\r\n\n  \t\nb\u2028 c \u0085d"_s;
        const QList<QStringView> l = CodeDetector::lines(text);
        QCOMPARE(l.size(), 4);
        QCOMPARE(l[0], u"a");
        QCOMPARE(l[1], u"b");
        QCOMPARE(l[2], u" c ");
        QCOMPARE(l[3], u"d");
    }

    void isProseLine_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("prose");
        QTest::newRow("sentence") << "The quick brown fox jumps." << true;
        QTest::newRow("indented sentence") << "  \tThe quick brown fox" << true;
        QTest::newRow("lower-case start") << "the quick brown fox" << false;
        QTest::newRow("straight quote start") << "\"Quoted words are here\"" << true;
        QTest::newRow("curly quote start") << "\u201CCurly quoted words here\u201D" << true;
        QTest::newRow("three words") << "Three words only" << false;
        QTest::newRow("ends with semicolon") << "Hello world foo bar;" << false;
        QTest::newRow("ends with brace") << "Hello world foo bar {" << false;
        QTest::newRow("two spaces") << "Hello  world foo bar" << false;
        QTest::newRow("apostrophes and hyphens") << "It\u2019s a well-known fact, isn't it?" << true;
        QTest::newRow("non-ASCII letters") << "\u00DCber Stra\u00DFe ist sch\u00F6n" << true;
        QTest::newRow("too few plain words") << "Call foo(1, 2) now please" << false;
        QTest::newRow("exactly three of four plain") << "Total cost is 42" << true;
        QTest::newRow("SQL without semicolon") << "SELECT name FROM users" << true;
        QTest::newRow("empty") << "   " << false;
    }
    void isProseLine()
    {
        QFETCH(QString, line);
        QFETCH(bool, prose);
        QCOMPARE(CodeDetector::isProseLine(line), prose);
    }

    void isSQL_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("sql");
        QTest::newRow("upper case, no semicolon, reads as prose") << "SELECT name FROM users" << false;
        QTest::newRow("upper case with semicolon") << "SELECT name FROM users;" << true;
        QTest::newRow("lower case with star") << "select * from users" << true;
        QTest::newRow("lower case ending with a full stop") << "select * from users." << false;
        QTest::newRow("upper case, full stop, reads as prose") << "SELECT * FROM users." << false;
        QTest::newRow("statement on the third line")
            << "-- report\n-- monthly\nselect id from orders where total = 1" << true;
        QTest::newRow("half prose") << "UPDATE users SET name = 'x';\nThis line is ordinary prose text." << false;
        QTest::newRow("common table expression") << "WITH recent AS (SELECT 1) SELECT * FROM recent;" << true;
        QTest::newRow("one upper-case line of plain words is prose")
            << "WITH recent AS (SELECT 1) SELECT * FROM recent" << false;
        QTest::newRow("create table") << "CREATE TABLE t (id INTEGER);" << true;
        QTest::newRow("lower case without syntax or clause") << "drop table users" << false;
        QTest::newRow("lower case with where") << "delete from logs where day < 3" << true;
        QTest::newRow("prose mentioning select") << "Select the file from the list" << false;
    }
    void isSQL()
    {
        QFETCH(QString, text);
        QFETCH(bool, sql);
        QCOMPARE(CodeDetector::isSQL(text, linesOf(text)), sql);
    }

    void isShellLine_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("passes");
        QTest::newRow("subcommand") << "git status" << true;
        QTest::newRow("command without arguments") << "ls" << true;
        QTest::newRow("after a prompt") << "$ npm install" << true;
        QTest::newRow("cd alone") << "cd" << false;
        QTest::newRow("echo with quoted text") << "echo \"hello world\"" << true;
        QTest::newRow("cat with quoted name") << "cat \"notes.txt\"" << false;
        QTest::newRow("assignment, command, flag") << "DEBUG=1 npm -v" << true;
        QTest::newRow("assignment, npm, test") << "CI=true npm test" << false;
        QTest::newRow("parent folder") << "cd .." << true;
        QTest::newRow("current folder") << "ls ." << true;
        QTest::newRow("slash dot") << "cp a/." << true;
        QTest::newRow("full stop") << "git commit." << false;
        QTest::newRow("redirect") << "echo hi > out.txt" << true;
        QTest::newRow("comment") << "  # build first" << true;
        QTest::newRow("unknown command") << "Brew install wget" << false;
        QTest::newRow("plain words") << "open the door now" << false;
    }
    void isShellLine()
    {
        QFETCH(QString, line);
        QFETCH(bool, passes);
        QCOMPARE(CodeDetector::isShellLine(line), passes);
    }

    void isShellCommand_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("shell");
        QString thirteen;
        for (int i = 0; i < 13; ++i)
            thirteen += u"ls -la\n"_s;
        QTest::newRow("twelve lines") << thirteen.left(thirteen.size() - 7) << true;
        QTest::newRow("thirteen lines") << thirteen << false;
        QTest::newRow("comments only") << "# one\n# two" << false;
        QTest::newRow("three commands and prose")
            << "npm install\nnpm test\ngit status\nThis is a plain sentence here." << true;
        QTest::newRow("two commands and prose") << "npm install\ngit status\nThis is a plain sentence here."
                                                << false;
    }
    void isShellCommand()
    {
        QFETCH(QString, text);
        QFETCH(bool, shell);
        QCOMPARE(CodeDetector::isShellCommand(linesOf(text)), shell);
    }

    void syntaxMarkerCount_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("count");
        QTest::newRow("none") << "plain words only" << 0;
        QTest::newRow("fat arrow") << "(a) => b" << 1;
        QTest::newRow("fat arrow after a name is also an assignment") << "a => b" << 2;
        QTest::newRow("thin arrow") << "a -> b" << 1;
        QTest::newRow("equality") << "a == b" << 1;
        QTest::newRow("inequality") << "a != b" << 1;
        QTest::newRow("strict equality") << "a === b" << 1;
        QTest::newRow("and") << "a && b" << 1;
        QTest::newRow("or") << "a || b" << 1;
        QTest::newRow("scope") << "a :: b" << 1;
        QTest::newRow("walrus") << "a := b" << 1;
        QTest::newRow("compound assignments") << "a += b -= c *= d /= e" << 1;
        QTest::newRow("spaced apart") << "= > - > = = & & | | : : : = + =" << 0;
        QTest::newRow("empty call") << "go ( )" << 0;
        QTest::newRow("empty call with a space") << "run( )" << 1;
        QTest::newRow("empty call, argument list") << "run()" << 2;
        QTest::newRow("method call") << "a.b(c d" << 1;
        QTest::newRow("argument list") << "f(a, b" << 1;
        QTest::newRow("call without closing") << "f(a b" << 0;
        QTest::newRow("assignment at a line start") << "x\n  cfg.a[1] = 2" << 1;
        QTest::newRow("assignment needs a value") << "x =  " << 0;
        QTest::newRow("variable") << "echo ${HOME}" << 1;
        QTest::newRow("dollar without a word") << "costs $ 5" << 0;
        QTest::newRow("all twelve")
            << "a => b -> c == d && e :: f := g += h()\nk.m(n, o)\nx = 1 $y" << 12;
    }
    void syntaxMarkerCount()
    {
        QFETCH(QString, text);
        QFETCH(int, count);
        QCOMPARE(CodeDetector::syntaxMarkerCount(text), count);
    }

    void structureScore_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("score");
        // Code endings 2, markers 1, density 2, question on two lines -1.
        QTest::newRow("two lines ending with a question") << "x = compute(a, b)\nwhat is x?" << 4;
        // Code endings 1, markers 1, density 2, three lines 1.
        QTest::newRow("three lines") << "x = compute(a, b)\ny = 2\nwhat is x?" << 5;
        // Keyword line, markers, density, code ending.
        QTest::newRow("function header") << "function foo() {" << 6;
        // Prose: every line, plain words, no evidence.
        QTest::newRow("prose") << "This is a sentence.\nAnother one follows here." << -7;
        // Keyword lines 2, three lines 1, plain words -2.
        QTest::newRow("keyword lines only") << "import os\nimport sys\nimport re" << 1;
    }
    void structureScore()
    {
        QFETCH(QString, text);
        QFETCH(int, score);
        QCOMPARE(CodeDetector::structureScore(text, linesOf(text)), score);
    }

    void wordRatio_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("ratio");
        QTest::newRow("fewer than four words") << "one two three" << 0.0;
        QTest::newRow("all plain") << "one, two; three! \u201Cfour\u201D" << 1.0;
        QTest::newRow("half") << "one two x=1 f(x)" << 0.5;
        QTest::newRow("line feed separates") << "one\ntwo\tthree four" << 1.0;
        QTest::newRow("carriage return joins") << "one\r\ntwo three four five" << 0.75;
    }
    void wordRatio()
    {
        QFETCH(QString, text);
        QFETCH(double, ratio);
        QCOMPARE(CodeDetector::wordRatio(text), ratio);
    }

    void languageByKeywords_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("JavaScript") << "const f = (a) => { return a; }" << "JavaScript";
        QTest::newRow("TypeScript extra") << "const f = (a: string) => { return a; }" << "TypeScript";
        QTest::newRow("PHP needs a dollar") << "function f() { echo 'x'; }" << "none";
        QTest::newRow("PHP") << "function f() { echo $this->x; }" << "PHP";
        QTest::newRow("CSS beats SCSS by one") << ".a {\n  color: red;\n  margin: 0;\n}" << "CSS";
        QTest::newRow("one nesting selector makes SCSS")
            << ".a {\n  color: red;\n  &:hover {\n    color: blue;\n  }\n}" << "SCSS";
        QTest::newRow("CSS keywords without a rule") << "a: b; c: d; { }" << "none";
        QTest::newRow("tie goes to the earlier language") << "def x\nclass y" << "Python";
        QTest::newRow("a best score of 1") << "fn x" << "none";
    }
    void languageByKeywords()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(nameOf(CodeDetector::languageByKeywords(text.toLower(), text)), expected);
    }

    void countKeywordsCountsEachOnce()
    {
        const QString text = u"let a = 1; let b = 2; const c"_s;
        QCOMPARE(CodeDetector::countKeywords(text, {u"let "_s, u"CONST"_s, u"var "_s}), 2);
        QCOMPARE(CodeDetector::countKeywords(text, {}), 0);
    }
};

namespace {
ClipboardItemPtr clipOf(ClipboardType type, const QByteArray &content, const QString &preview = QString())
{
    ClipboardItem::Values v;
    v.type = type;
    v.content = content;
    v.preview = preview.isNull() ? QString::fromUtf8(content) : preview;
    v.size = content.size();
    return std::make_shared<ClipboardItem>(v);
}

// A shell script padded with trailing spaces to the given size.
QByteArray scriptOfSize(qsizetype bytes)
{
    const QByteArray script = "#!/bin/sh\necho hi\n";
    return script + QByteArray(bytes - script.size(), ' ');
}
} // namespace

// The language of a clip: file extension, file name, content, and the memo.
class CodeClipLanguageTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void detectLanguage_data()
    {
        QTest::addColumn<ClipboardItemPtr>("clip");
        QTest::addColumn<QString>("expected");
        const QByteArray prose = "Thanks, see you tomorrow at the usual place.";

        auto withExtension = [&](ClipboardType type, const QString &ext) {
            auto clip = clipOf(type, prose);
            clip->setFileExtension(ext);
            return clip;
        };
        QTest::newRow("plain text, extension PY") << withExtension(ClipboardType::plainText, u"PY"_s) << "Python";
        QTest::newRow("rich text, extension") << withExtension(ClipboardType::richText, u"swift"_s) << "Swift";
        QTest::newRow("image with extension") << withExtension(ClipboardType::image, u"py"_s) << "none";
        QTest::newRow("file with extension") << withExtension(ClipboardType::file, u"py"_s) << "none";
        QTest::newRow("link with extension") << withExtension(ClipboardType::link, u"py"_s) << "none";
        QTest::newRow("colour with extension") << withExtension(ClipboardType::color, u"py"_s) << "none";
        QTest::newRow("unknown extension, prose") << withExtension(ClipboardType::plainText, u"txt"_s) << "none";

        auto named = clipOf(ClipboardType::plainText, prose);
        named->setSourceFileName(u"MAKEFILE"_s);
        QTest::newRow("file name") << named << "Shell";
        auto both = clipOf(ClipboardType::plainText, prose);
        both->setFileExtension(u"rb"_s);
        both->setSourceFileName(u"Makefile"_s);
        QTest::newRow("extension before file name") << both << "Ruby";

        QTest::newRow("content") << clipOf(ClipboardType::plainText, "SELECT * FROM users;") << "SQL";
        QTest::newRow("rich text content")
            << clipOf(ClipboardType::richText, "{\\rtf1\\ansi {\\b git status}}", u"git status"_s) << "Shell";
        QTest::newRow("invalid UTF-8 is not replaced by the preview")
            << clipOf(ClipboardType::plainText, "\xff\xfe{\"a\": 1}", u"{\"a\": 1}"_s) << "none";

        const QByteArray script8192 = scriptOfSize(8192);
        const QByteArray script8193 = scriptOfSize(8193);
        QTest::newRow("8192 bytes: the content") << clipOf(ClipboardType::plainText, script8192, u"Notes"_s)
                                                << "Shell";
        QTest::newRow("8193 bytes: the preview") << clipOf(ClipboardType::plainText, script8193, u"Notes"_s)
                                                << "none";
        QTest::newRow("8193 bytes: code preview")
            << clipOf(ClipboardType::plainText, script8193, u"SELECT * FROM t;"_s) << "SQL";
        QTest::newRow("large with empty preview") << clipOf(ClipboardType::plainText, script8193, u""_s) << "none";
    }
    void detectLanguage()
    {
        QFETCH(ClipboardItemPtr, clip);
        QFETCH(QString, expected);
        QCOMPARE(nameOf(CodeDetector::detectLanguage(*clip)), expected);
        QCOMPARE(nameOf(CodeDetector::cachedLanguage(*clip)), expected);
    }

    // Any change the answer depends on refreshes the memo, also one that
    // keeps the byte count.
    void memoFollowsEdits()
    {
        const QByteArray sql = "SELECT * FROM users;";
        const QByteArray json = "[1, 2, 3, 4, 5, 6,7]";
        QCOMPARE(sql.size(), json.size());
        const auto clip = clipOf(ClipboardType::plainText, sql);
        QCOMPARE(nameOf(CodeDetector::cachedLanguage(*clip)), u"SQL"_s);

        clip->setContent(json);
        QCOMPARE(nameOf(CodeDetector::cachedLanguage(*clip)), u"JSON"_s);

        clip->setContent("Plain words here, ok.");
        clip->setSize(clip->content().size());
        QCOMPARE(nameOf(CodeDetector::cachedLanguage(*clip)), u"none"_s);

        clip->setFileExtension(u"go"_s);
        QCOMPARE(nameOf(CodeDetector::cachedLanguage(*clip)), u"Go"_s);

        clip->setType(ClipboardTypes::rawValue(ClipboardType::link));
        QCOMPARE(nameOf(CodeDetector::cachedLanguage(*clip)), u"none"_s);
    }

    void memoIsPerClip()
    {
        const auto a = clipOf(ClipboardType::plainText, "SELECT * FROM users;");
        const auto b = clipOf(ClipboardType::plainText, "Plain words here, ok");
        QCOMPARE(nameOf(CodeDetector::cachedLanguage(*a)), u"SQL"_s);
        QCOMPARE(nameOf(CodeDetector::cachedLanguage(*b)), u"none"_s);
        QCOMPARE(nameOf(CodeDetector::cachedLanguage(*a)), u"SQL"_s);
    }
};

// Every sample file under the fixtures folder is guessed as the language its
// folder names ("none" for text that is not code).
class CodeSampleFilesTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void samples_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("expected");
        const QDir root(QStringLiteral(QB_FIXTURES_DIR "/code-languages"));
        const QStringList folders = root.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
        QVERIFY(!folders.isEmpty());
        for (const QString &folder : folders) {
            const QDir dir(root.filePath(folder));
            for (const QString &file : dir.entryList(QDir::Files, QDir::Name)) {
                const QString row = folder + u'/' + file;
                QTest::newRow(row.toUtf8().constData()) << dir.filePath(file) << folder;
            }
        }
    }
    void samples()
    {
        QFETCH(QString, path);
        QFETCH(QString, expected);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        const auto language = CodeDetector::detectFromContent(text);
        QString folder = u"none"_s;
        if (language) {
            static const char *const folders[] = {"javascript", "typescript", "python", "html", "css", "scss",
                                                  "json", "xml", "swift", "go", "rust", "java", "kotlin",
                                                  "csharp", "cpp", "c", "php", "ruby", "sql", "shell", "yaml",
                                                  "markdown", "dart", "objectivec"};
            folder = QString::fromLatin1(folders[language->value()]);
        }
        QCOMPARE(folder, expected);
    }
};

QB_TEST(CodeLanguageTest)
QB_TEST(CodeFileNameTest)
QB_TEST(CodeContentTest)
QB_TEST(CodeClassifierTest)
QB_TEST(CodeClipLanguageTest)
QB_TEST(CodeSampleFilesTest)
#include "tst_codedetector.moc"
