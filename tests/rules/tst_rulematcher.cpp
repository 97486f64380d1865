#include "TestSupport.h"

#include "Regex.h"
#include "RuleMatcher.h"
#include "RulesTestSupport.h"

#include <QTimeZone>

using namespace rulestest;

Q_DECLARE_METATYPE(RuleCondition)
Q_DECLARE_METATYPE(RuleInput)

namespace {

RuleCondition apps(ConditionOp op, QList<RuleAppRef> list)
{
    RuleCondition c = RuleCondition::blank(ConditionField::sourceApp);
    c.op = op;
    c.apps = std::move(list);
    return c;
}

const QDateTime noon(QDate(2024, 5, 6), QTime(12, 0));

RuleInput textInput(const std::optional<QString> &text)
{
    RuleInput in;
    in.text = text;
    in.date = noon;
    return in;
}

RuleInput appInput(const std::optional<QString> &bundleID, const std::optional<QString> &name)
{
    RuleInput in = textInput(QStringLiteral("x"));
    in.bundleID = bundleID;
    in.appName = name;
    return in;
}

RuleInput pageInput(const std::optional<QString> &url)
{
    RuleInput in = textInput(QStringLiteral("x"));
    in.sourceURL = url;
    return in;
}

RuleInput typeInput(ClipboardType t)
{
    RuleInput in = textInput(std::nullopt);
    in.type = t;
    return in;
}

RuleInput sizeInput(qint64 bytes)
{
    RuleInput in = textInput(QStringLiteral("x"));
    in.sizeBytes = bytes;
    return in;
}

RuleInput timeInput(int h, int m)
{
    RuleInput in = textInput(QStringLiteral("x"));
    in.date = QDateTime(QDate(2024, 5, 6), QTime(h, m));  // local time (tests run in Europe/Berlin)
    return in;
}

} // namespace

class TestRuleMatcher : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void condition_data()
    {
        QTest::addColumn<RuleCondition>("condition");
        QTest::addColumn<RuleInput>("input");
        QTest::addColumn<bool>("matched");
        QTest::addColumn<QString>("description");
        using F = ConditionField;
        using Op = ConditionOp;
        const QString digits = QStringLiteral("^\\d+$");

        // content
        QTest::newRow("content without detector") << detector(std::nullopt) << textInput("a") << false
                                                   << "Choose what to detect";
        QTest::newRow("content isNot without detector") << detector(std::nullopt, Op::isNot) << textInput("a") << false
                                                         << "Choose what to detect";
        QTest::newRow("password found") << detector(DetectorKind::password) << textInput("password=hunter2") << true
                                        << "Contains a password assignment";
        QTest::newRow("password found, negated") << detector(DetectorKind::password, Op::isNot)
                                                 << textInput("password=hunter2") << false << "Contains a password assignment";
        QTest::newRow("password not found") << detector(DetectorKind::password) << textInput("hello") << false
                                            << "Doesn't look like a password";
        QTest::newRow("image without text, isNot") << detector(DetectorKind::password, Op::isNot)
                                                   << typeInput(ClipboardType::image) << true << "Doesn't look like a password";

        // text: substring
        QTest::newRow("lacks, ignoring case") << cond(F::text, Op::notContains, "secret") << textInput("TOP SECRET")
                                              << false << "Contains “secret”";
        QTest::newRow("contains") << cond(F::text, Op::contains, "Straße") << textInput("in der straße") << true
                                  << "Contains “Straße”";
        QTest::newRow("contains, no text") << cond(F::text, Op::contains, "a") << textInput(std::nullopt) << false
                                           << "Doesn't contain “a”";
        QTest::newRow("contains empty") << cond(F::text, Op::contains, "") << textInput("abc") << false << "Enter some text";
        QTest::newRow("lacks empty") << cond(F::text, Op::notContains, "") << textInput("abc") << false << "Enter some text";
        QTest::newRow("foreign operator runs the substring test") << cond(F::text, Op::between, "b") << textInput("abc")
                                                                  << true << "Contains “b”";
        QTest::newRow("foreign negated operator") << cond(F::text, Op::isNot, "b") << textInput("abc") << false
                                                  << "Contains “b”";
        QTest::newRow("long text shown cut") << cond(F::text, Op::contains, QString(30, u'z')) << textInput("a") << false
                                             << "Doesn't contain “" + QString(24, u'z') + "…”";

        // text: patterns
        QTest::newRow("digits match") << cond(F::text, Op::matches, digits) << textInput("12345") << true
                                      << "Matches “^\\d+$”";
        QTest::newRow("digits no match") << cond(F::text, Op::matches, digits) << textInput("12a45") << false
                                         << "No match for “^\\d+$”";
        QTest::newRow("not matching holds") << cond(F::text, Op::notMatches, digits) << textInput("12a45") << true
                                            << "No match for “^\\d+$”";
        QTest::newRow("pattern ignores case") << cond(F::text, Op::matches, "^abc$") << textInput("ABC") << true
                                              << "Matches “^abc$”";
        QTest::newRow("pattern anywhere") << cond(F::text, Op::matches, "b+") << textInput("abbc") << true << "Matches “b+”";
        QTest::newRow("invalid pattern") << cond(F::text, Op::notMatches, "[abc") << textInput("abc") << false
                                         << "Invalid pattern";
        QTest::newRow("empty pattern") << cond(F::text, Op::matches, "") << textInput("abc") << false << "Enter a pattern";
        QTest::newRow("long pattern shown cut") << cond(F::text, Op::matches, "abcdefghijklmnopqrstuvwxyz0123")
                                                << textInput("a") << false << "No match for “abcdefghijklmnopqrstuvwx…”";
        QTest::newRow("pattern, no text") << cond(F::text, Op::notMatches, "x") << textInput(std::nullopt) << true
                                          << "No match for “x”";

        // length
        QTest::newRow("reversed bounds, 64") << cond(F::length, Op::between, {}, 64, 8) << textInput(QString(64, u'a'))
                                             << true << "64 characters";
        QTest::newRow("reversed bounds, 65") << cond(F::length, Op::between, {}, 64, 8) << textInput(QString(65, u'a'))
                                             << false << "65 characters";
        QTest::newRow("below range, negated") << cond(F::length, Op::notBetween, {}, 8, 64) << textInput("1234567")
                                              << true << "7 characters";
        QTest::newRow("one grapheme") << cond(F::length, Op::between, {}, 1, 1) << textInput("👍🏽") << true
                                      << "1 character";
        QTest::newRow("image without text") << cond(F::length, Op::between, {}, 0, 5) << typeInput(ClipboardType::image)
                                            << true << "0 characters";

        // source app
        const RuleAppRef firefox{QStringLiteral("org.mozilla.firefox"), QStringLiteral("Firefox")};
        QTest::newRow("no apps") << apps(Op::is, {}) << appInput("a", "A") << false << "Choose an app";
        QTest::newRow("no apps, negated") << apps(Op::isNot, {}) << appInput("a", "A") << false << "Choose an app";
        QTest::newRow("by bundle id") << apps(Op::is, {firefox}) << appInput("org.mozilla.firefox", "Firefox Nightly")
                                      << true << "Copied from Firefox Nightly";
        QTest::newRow("by name") << apps(Op::is, {{"com.other", "Firefox"}}) << appInput(std::nullopt, "Firefox") << true
                                 << "Copied from Firefox";
        QTest::newRow("name is case-sensitive") << apps(Op::is, {{"com.other", "firefox"}}) << appInput("x", "Firefox")
                                                << false << "Copied from Firefox";
        QTest::newRow("empty name never matches") << apps(Op::is, {{"com.other", ""}}) << appInput("x", "") << false
                                                  << "Copied from ";
        QTest::newRow("negated match") << apps(Op::isNot, {firefox}) << appInput("org.mozilla.firefox", std::nullopt)
                                       << false << "Copied from org.mozilla.firefox";
        QTest::newRow("unknown app") << apps(Op::is, {firefox}) << appInput(std::nullopt, std::nullopt) << false
                                     << "Copied from an unknown app";
        QTest::newRow("unknown app, negated") << apps(Op::isNot, {firefox}) << appInput(std::nullopt, std::nullopt)
                                              << true << "Copied from an unknown app";

        // website
        const QString domain = QStringLiteral(" https://WWW.Example.com/ ");
        QTest::newRow("site") << cond(F::website, Op::is, domain) << pageInput("https://example.com/a?b") << true
                              << "From example.com";
        QTest::newRow("site with www") << cond(F::website, Op::is, domain) << pageInput("http://www.EXAMPLE.com") << true
                                       << "From example.com";
        QTest::newRow("subdomain") << cond(F::website, Op::is, domain) << pageInput("https://docs.example.com:8443/x")
                                   << true << "From docs.example.com";
        QTest::newRow("same ending, other domain") << cond(F::website, Op::is, domain)
                                                   << pageInput("https://notexample.com/") << false << "From notexample.com";
        QTest::newRow("no page") << cond(F::website, Op::is, domain) << pageInput(std::nullopt) << false
                                 << "No website recorded";
        QTest::newRow("no page, negated") << cond(F::website, Op::isNot, domain) << pageInput(std::nullopt) << true
                                          << "No website recorded";
        QTest::newRow("unreadable page") << cond(F::website, Op::is, domain) << pageInput("::not a url") << false
                                         << "No website recorded";
        QTest::newRow("empty domain") << cond(F::website, Op::isNot, " https:// ") << pageInput("https://a.com") << false
                                      << "Enter a domain";
        QTest::newRow("negated other site") << cond(F::website, Op::isNot, "example.com") << pageInput("https://a.com")
                                            << true << "From a.com";

        // content type
        QTest::newRow("type") << contentType(Op::is, "image") << typeInput(ClipboardType::image) << true
                              << "Type is Image";
        QTest::newRow("other type") << contentType(Op::is, "link") << typeInput(ClipboardType::richText) << false
                                    << "Type is Rich Text";
        QTest::newRow("unknown type") << contentType(Op::is, "movie") << typeInput(ClipboardType::plainText) << false
                                      << "Type is Text";
        QTest::newRow("unknown type, negated") << contentType(Op::isNot, "Image") << typeInput(ClipboardType::image)
                                               << true << "Type is Image";

        // size
        QTest::newRow("1024 KB after rounding down") << cond(F::size, Op::between, {}, 0, 1024) << sizeInput(1049599)
                                                     << true << "1 MB";
        QTest::newRow("1025 KB") << cond(F::size, Op::between, {}, 1024, 0) << sizeInput(1049600) << false << "1 MB";
        QTest::newRow("size negated") << cond(F::size, Op::notBetween, {}, 1, 2) << sizeInput(1023) << true << "1 KB";

        // time of day
        QTest::newRow("09:00 in 9–17") << cond(F::time, Op::between, {}, 9, 17) << timeInput(9, 0) << true << "Copied at 09:00";
        QTest::newRow("16:59 in 9–17") << cond(F::time, Op::between, {}, 9, 17) << timeInput(16, 59) << true
                                       << "Copied at 16:59";
        QTest::newRow("17:00 not in 9–17") << cond(F::time, Op::between, {}, 9, 17) << timeInput(17, 0) << false
                                           << "Copied at 17:00";
        QTest::newRow("23:30 across midnight") << cond(F::time, Op::between, {}, 22, 6) << timeInput(23, 30) << true
                                               << "Copied at 23:30";
        QTest::newRow("05:59 across midnight") << cond(F::time, Op::between, {}, 22, 6) << timeInput(5, 59) << true
                                               << "Copied at 05:59";
        QTest::newRow("06:00 across midnight") << cond(F::time, Op::between, {}, 22, 6) << timeInput(6, 0) << false
                                               << "Copied at 06:00";
        QTest::newRow("12:00 outside midnight range, negated") << cond(F::time, Op::notBetween, {}, 22, 6)
                                                               << timeInput(12, 0) << true << "Copied at 12:00";
        QTest::newRow("empty range") << cond(F::time, Op::between, {}, 9, 9) << timeInput(9, 0) << false << "Copied at 09:00";
        QTest::newRow("empty range, negated") << cond(F::time, Op::notBetween, {}, 9, 9) << timeInput(9, 0) << true
                                              << "Copied at 09:00";
    }
    void condition()
    {
        QFETCH(RuleCondition, condition);
        QFETCH(RuleInput, input);
        QFETCH(bool, matched);
        QFETCH(QString, description);
        const ConditionResult r = RuleMatcher::evaluate(condition, input);
        QCOMPARE(r.matched, matched);
        QCOMPARE(r.description, description);
    }

    void timeIsReadInLocalTime()
    {
        // 21:30 UTC is 23:30 in Berlin in summer.
        RuleInput in = textInput("x");
        in.date = QDateTime(QDate(2024, 7, 1), QTime(21, 30), QTimeZone::utc());
        const ConditionResult r = RuleMatcher::evaluate(cond(ConditionField::time, ConditionOp::between, {}, 22, 6), in);
        QVERIFY(r.matched);
        QCOMPARE(r.description, QStringLiteral("Copied at 23:30"));
    }

    void ruleVerdict_data()
    {
        QTest::addColumn<bool>("matchAll");
        QTest::addColumn<QList<bool>>("holds");
        QTest::addColumn<bool>("matched");
        QTest::newRow("empty list matches") << true << QList<bool>{} << true;
        QTest::newRow("empty list matches any") << false << QList<bool>{} << true;
        QTest::newRow("all, first fails") << true << QList<bool>{false, true} << false;
        QTest::newRow("all hold") << true << QList<bool>{true, true} << true;
        QTest::newRow("any, one holds") << false << QList<bool>{false, true, false} << true;
        QTest::newRow("any, none holds") << false << QList<bool>{false, false} << false;
    }
    void ruleVerdict()
    {
        QFETCH(bool, matchAll);
        QFETCH(QList<bool>, holds);
        QFETCH(bool, matched);
        QList<RuleCondition> conditions;
        for (bool h : holds)
            conditions.append(cond(ConditionField::text, ConditionOp::contains, h ? "a" : "z"));
        const RuleMatchResult r = RuleMatcher::evaluate(conditions, matchAll, textInput("abc"));
        QCOMPARE(r.matched, matched);
        QCOMPARE(r.results.size(), holds.size());  // no short cut
        for (qsizetype i = 0; i < holds.size(); ++i)
            QCOMPARE(r.results[i].matched, holds[i]);
        QCOMPARE(r.matchedCount(), holds.count(true));
    }

    void inputFromAClip_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<std::optional<QString>>("recognised");
        QTest::addColumn<std::optional<QString>>("text");
        using O = std::optional<QString>;
        QTest::newRow("plain text") << int(ClipboardType::plainText) << QByteArray("caf\xc3\xa9 ") << O() << O("café ");
        QTest::newRow("rich text reads as its plain text")
            << int(ClipboardType::richText) << QByteArray("{\\rtf1\\ansi {\\b bold} words}") << O() << O("bold words");
        QTest::newRow("bytes that are no text give the preview")
            << int(ClipboardType::link) << QByteArray("\xff\xfe") << O() << O("the preview");
        QTest::newRow("image with recognised text") << int(ClipboardType::image) << QByteArray("\x89PNG")
                                                    << O("sign text") << O("sign text");
        QTest::newRow("image without is no text") << int(ClipboardType::image) << QByteArray("\x89PNG") << O() << O();
    }
    void inputFromAClip()
    {
        QFETCH(int, type);
        QFETCH(QByteArray, content);
        QFETCH(std::optional<QString>, recognised);
        QFETCH(std::optional<QString>, text);
        ClipboardItem::Values v;
        v.type = ClipboardType(type);
        v.content = content;
        v.preview = QStringLiteral("the preview");
        v.size = 4242;
        v.timestamp = noon;
        v.sourceAppName = QStringLiteral("Editor");
        v.sourceAppBundleID = QStringLiteral("org.example.Editor");
        ClipboardItem item(v);
        item.setImageTextContent(recognised);
        item.setSourceURL(QStringLiteral("https://www.Example.org/a"));

        const RuleInput in = RuleInput::fromItem(item);
        QCOMPARE(in.text, text);
        QCOMPARE(int(in.type), type);
        QCOMPARE(in.appName, std::optional<QString>("Editor"));
        QCOMPARE(in.bundleID, std::optional<QString>("org.example.Editor"));
        QCOMPARE(in.sizeBytes, 4242);
        QCOMPARE(in.host(), std::optional<QString>("example.org"));
        QCOMPARE(in.date, noon);
    }

    // A condition whose search cannot finish (time-out, or the engine's
    // backtracking stack spent) is undecided: it holds for neither operator.
    void unfinishedConditionHoldsForNeitherOperator_data()
    {
        QTest::addColumn<RuleCondition>("condition");
        QTest::addColumn<RuleCondition>("negated");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("description");
        using F = ConditionField;
        using Op = ConditionOp;
        const QString tooLong = QStringLiteral("Pattern took too long on this text");
        // Runaway backtracking over a clip of the largest text size.
        const QString runaway = QStringLiteral("a.*a.*a.*a.*b");
        QTest::newRow("pattern out of time") << cond(F::text, Op::matches, runaway) << cond(F::text, Op::notMatches, runaway)
                                             << QString(QString(500000, u'a') + u'!') << tooLong;
        const QString deep = QStringLiteral("^(?:(a)|(b)|(c)|(d))*e");
        QTest::newRow("pattern out of stack") << cond(F::text, Op::matches, deep) << cond(F::text, Op::notMatches, deep)
                                              << QString(150000, u'a') << tooLong;
        QString crafted;
        for (int i = 0; i < 25000; ++i)
            crafted += QStringLiteral("-eyJ");
        QTest::newRow("detector out of time") << detector(DetectorKind::jwt) << detector(DetectorKind::jwt, Op::isNot)
                                              << crafted << "Detection took too long on this text";
    }
    void unfinishedConditionHoldsForNeitherOperator()
    {
        QFETCH(RuleCondition, condition);
        QFETCH(RuleCondition, negated);
        QFETCH(QString, text);
        QFETCH(QString, description);
        for (const RuleCondition &c : {condition, negated}) {
            const ConditionResult r = RuleMatcher::evaluate(c, textInput(text));
            QVERIFY(!r.matched);
            QCOMPARE(r.description, description);
        }
    }

    void regexCache()
    {
        QVERIFY(!RuleMatcher::regex(QStringLiteral("(unclosed")));
        const auto a = RuleMatcher::regex(QStringLiteral("cache-probe"));
        QVERIFY(a);
        QCOMPARE(RuleMatcher::regex(QStringLiteral("cache-probe")), a);  // the same compiled pattern
        int i = 0;
        while (RuleMatcher::regexCacheCount() < 201)
            QVERIFY(RuleMatcher::regex(QStringLiteral("fill-%1").arg(i++)));
        QCOMPARE(RuleMatcher::regexCacheCount(), 201);
        const qsizetype before = RuleMatcher::regexCacheCount();
        QVERIFY(!RuleMatcher::regex(QStringLiteral("[bad")));
        QCOMPARE(RuleMatcher::regexCacheCount(), before);  // failures are not cached
        QVERIFY(RuleMatcher::regex(QStringLiteral("one-more")));
        QCOMPARE(RuleMatcher::regexCacheCount(), 1);
        QVERIFY(RuleMatcher::regex(QStringLiteral("ONE-MORE"))->hasMatch(u"one-more"));
    }
};

QB_TEST(TestRuleMatcher)
#include "tst_rulematcher.moc"
