#include "TestSupport.h"

#include "SnippetText.h"

#include <QLocale>

Q_DECLARE_METATYPE(QList<SnippetText::Range>)
Q_DECLARE_METATYPE(QList<SnippetText::Chunk>)

namespace {

using SnippetText::Chunk;
using SnippetText::Range;

// Snippets written as "title|content|collection", newest edit first.
QList<SnippetPtr> snippets(const QStringList &rows)
{
    QList<SnippetPtr> out;
    for (const QString &row : rows) {
        const QStringList f = row.split(u'|');
        out.append(std::make_shared<Snippet>(f.value(0), f.value(1), f.value(2), std::nullopt));
    }
    return out;
}

QString titles(const QList<SnippetPtr> &list)
{
    QStringList out;
    for (const SnippetPtr &s : list)
        out.append(s->title());
    return out.join(u',');
}

// "Key: a,b; Key2: c".
// Groups as "key: title,title"; a content other than "x" follows its title
// as "title/content", so snippets of equal titles can be told apart.
QString layout(const QList<SnippetText::Group> &groups)
{
    QStringList out;
    for (const SnippetText::Group &g : groups) {
        QStringList entries;
        for (const SnippetPtr &s : g.snippets)
            entries.append(s->content() == u"x" ? s->title() : s->title() + u'/' + s->content());
        out.append(g.key + QStringLiteral(": ") + entries.join(u','));
    }
    return out.join(QStringLiteral("; "));
}

} // namespace

// The wording of snippets: search, grouping, template chunks, painted
// token ranges and the clipboard as the previews show it.
class TestSnippetText : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom)); }

    // The content editor paints what the pattern finds, known or not.
    void tokenRanges_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<Range>>("ranges");
        QTest::newRow("the three") << "{{date}} {{time}} {{clipboard}}" << QList<Range>{{0, 8}, {9, 8}, {18, 13}};
        QTest::newRow("any letters and underscores") << "Hi {{First_Name}}!" << QList<Range>{{3, 14}};
        QTest::newRow("upper case") << "{{DATE}}" << QList<Range>{{0, 8}};
        QTest::newRow("digit") << "{{date2}}" << QList<Range>{};
        QTest::newRow("blank") << "{{ date }}" << QList<Range>{};
        QTest::newRow("non-ASCII letter") << "{{dáte}}" << QList<Range>{};
        QTest::newRow("empty name") << "{{}}" << QList<Range>{};
        QTest::newRow("single braces") << "{date}" << QList<Range>{};
        QTest::newRow("a brace deleted") << "{{date}" << QList<Range>{};
        QTest::newRow("three braces: the inner two") << "{{{date}}}" << QList<Range>{{1, 8}};
        QTest::newRow("back to back") << "{{date}}{{time}}" << QList<Range>{{0, 8}, {8, 8}};
        QTest::newRow("second line") << "Dear all,\n{{time}}" << QList<Range>{{10, 8}};
        QTest::newRow("across a line break") << "{{da\nte}}" << QList<Range>{};
        QTest::newRow("after an emoji (UTF-16 offsets)") << "😀{{date}}" << QList<Range>{{2, 8}};
    }
    void tokenRanges()
    {
        QFETCH(QString, text);
        QFETCH(QList<Range>, ranges);
        QCOMPARE(SnippetText::tokenRanges(text), ranges);
    }

    // The detail's cards know lower-case names only.
    void chunks_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QList<Chunk>>("chunks");
        QTest::newRow("empty") << "" << QList<Chunk>{};
        QTest::newRow("plain") << "Thanks!" << QList<Chunk>{{"Thanks!", false}};
        QTest::newRow("between") << "On {{date}} at {{time}}."
                                 << QList<Chunk>{{"On ", false}, {"{{date}}", true}, {" at ", false},
                                                 {"{{time}}", true}, {".", false}};
        QTest::newRow("unknown lower-case name") << "{{name}}" << QList<Chunk>{{"{{name}}", true}};
        QTest::newRow("upper case is plain") << "{{Date}}" << QList<Chunk>{{"{{Date}}", false}};
        QTest::newRow("underscore is plain") << "{{first_name}}" << QList<Chunk>{{"{{first_name}}", false}};
        QTest::newRow("three braces") << "{{{date}}}"
                                      << QList<Chunk>{{"{", false}, {"{{date}}", true}, {"}", false}};
    }
    void chunks()
    {
        QFETCH(QString, line);
        QFETCH(QList<Chunk>, chunks);
        QCOMPARE(SnippetText::chunks(line), chunks);
    }

    void countsOfLinesAndPlaceholders_data()
    {
        QTest::addColumn<QString>("content");
        QTest::addColumn<QString>("counts");
        QTest::newRow("empty") << "" << "1 line · 0 placeholders";
        QTest::newRow("ends with a line feed") << "a\nb\n" << "3 lines · 0 placeholders";
        QTest::newRow("CR LF is one break") << "a\r\nb" << "2 lines · 0 placeholders";
        QTest::newRow("CR alone is a break") << "a\rb\r\n" << "3 lines · 0 placeholders";
        QTest::newRow("one used twice") << "{{date}} and {{date}}" << "1 line · 1 placeholder";
        QTest::newRow("all three") << "{{date}}\n{{time}}\n{{clipboard}}" << "3 lines · 3 placeholders";
        QTest::newRow("unknown is not counted") << "{{name}}" << "1 line · 0 placeholders";
        QTest::newRow("upper case is not counted") << "{{Date}}" << "1 line · 0 placeholders";
    }
    void countsOfLinesAndPlaceholders()
    {
        QFETCH(QString, content);
        QFETCH(QString, counts);
        QCOMPARE(SnippetText::countsText(int(SnippetText::lines(content).size()),
                                         SnippetText::placeholderCount(content)),
                 counts);
    }

    void search_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("found");
        // title|content|collection
        QTest::newRow("empty keeps all") << "" << "Reply,Sign-off,Café,Two  spaces";
        QTest::newRow("title, any case") << "REPLY" << "Reply";
        QTest::newRow("content") << "regards" << "Sign-off";
        QTest::newRow("collection only, other case") << "work" << "Reply,Sign-off";
        QTest::newRow("two spaces are not trimmed") << "  " << "Two  spaces";
        QTest::newRow("one space") << " " << "Reply,Sign-off,Two  spaces";
        QTest::newRow("accents count") << "cafe" << "";
        QTest::newRow("accented") << "café" << "Café";
        QTest::newRow("nothing") << "zebra" << "";
    }
    void search()
    {
        QFETCH(QString, search);
        QFETCH(QString, found);
        const auto all = snippets({"Reply|Thanks for your message|Work", "Sign-off|Kind regards|WORK",
                                   "Café|Menu|", "Two  spaces|x|"});
        QCOMPARE(titles(SnippetText::filtered(all, search)), found);
    }

    void grouping_data()
    {
        QTest::addColumn<QStringList>("stored");   // newest edit first
        QTest::addColumn<QString>("groups");
        QTest::newRow("upper, Uncategorized, lower")
            << QStringList{"a|x|notes", "b|x|", "c|x|Alpha"} << "Alpha: c; Uncategorized: b; notes: a";
        QTest::newRow("letter case makes two groups")
            << QStringList{"a|x|work", "b|x|Work"} << "Work: b; work: a";
        QTest::newRow("a collection named Uncategorized joins the rest")
            << QStringList{"a|x|Uncategorized", "b|x|"} << "Uncategorized: a,b";
        QTest::newRow("a name of spaces is a group") << QStringList{"a|x|  ", "b|x|"} << "  : a; Uncategorized: b";
        QTest::newRow("titles sorted, untitled first")
            << QStringList{"Zulu|x|", "alpha|x|", "|x|", "Beta|x|"} << "Uncategorized: ,alpha,Beta,Zulu";
        QTest::newRow("equal titles keep the newest edit first")
            << QStringList{"Same|newer|", "Same|older|"} << "Uncategorized: Same/newer,Same/older";
        QTest::newRow("pinned is not first") << QStringList{"a|x|", "b|x|"} << "Uncategorized: a,b";
        QTest::newRow("nothing") << QStringList{} << "";
    }
    void grouping()
    {
        QFETCH(QStringList, stored);
        QFETCH(QString, groups);
        const auto all = snippets(stored);
        if (!all.isEmpty())
            all.last()->setIsPinned(true);
        const auto grouped = SnippetText::grouped(all);
        QCOMPARE(layout(grouped), groups);
        // The order the quick-paste keys and the first selection follow.
        QList<SnippetPtr> flat;
        for (const SnippetText::Group &g : grouped)
            flat.append(g.snippets);
        QCOMPARE(SnippetText::ordered(grouped), flat);
    }

    // What the clipboard shows as in the previews: the text a paste inserts,
    // also where a detector takes it for a secret.
    void clipboardInThePreviews_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("hasText");
        QTest::addColumn<QString>("now");      // "" for none
        QTest::addColumn<QString>("sample");
        QTest::newRow("no text") << "" << false << "" << "Empty";
        QTest::newRow("white space only") << "  \n\t " << true << "" << "Empty";
        QTest::newRow("blank lines first") << "\n\n  first line\nsecond" << true
                                           << "Clipboard now: first line\nsecond" << "first line";
        QTest::newRow("forty characters") << QString(40, u'x') << true
                                          << "Clipboard now: " + QString(32, u'x') << QString(40, u'x');
        QTest::newRow("emoji count as one character")
            << QString(31, u'a') + QStringLiteral("👍🏽b") << true
            << "Clipboard now: " + QString(31, u'a') + QStringLiteral("👍🏽") << QString(31, u'a') + QStringLiteral("👍🏽b");
        const QString key = QStringLiteral("sk_live_4eC39HqLyjWDarjtT1zdp7dc");
        QTest::newRow("API key") << key << true << "Clipboard now: " + key << key;
        QTest::newRow("one-time code") << "482913" << true << "Clipboard now: 482913" << "482913";
        QTest::newRow("a name") << "Ada Lovelace" << true << "Clipboard now: Ada Lovelace" << "Ada Lovelace";
        QTest::newRow("card number") << "4242 4242 4242 4242" << true << "Clipboard now: 4242 4242 4242 4242"
                                     << "4242 4242 4242 4242";
        QTest::newRow("token-like word") << "CLIPVALUE-42" << true << "Clipboard now: CLIPVALUE-42" << "CLIPVALUE-42";
    }
    void clipboardInThePreviews()
    {
        QFETCH(QString, text);
        QFETCH(bool, hasText);
        QFETCH(QString, now);
        QFETCH(QString, sample);
        const std::optional<QString> board = hasText ? std::optional<QString>(text) : std::nullopt;
        QCOMPARE(SnippetText::clipboardNow(board).value_or(QString()), now);
        QCOMPARE(SnippetText::clipboardSample(text), sample);
    }

    void editorTexts()
    {
        const QDateTime made(QDate(2025, 3, 3), QTime(9, 0));
        QCOMPARE(SnippetText::headerSubtitle(false, {}, {}), QStringLiteral("Reusable text with placeholders"));
        QCOMPARE(SnippetText::headerSubtitle(true, QStringLiteral("\tWork "), made),
                 QStringLiteral("Work · created 3 Mar 2025"));
        QCOMPARE(SnippetText::headerSubtitle(true, QStringLiteral("   "), made), QStringLiteral("Created 3 Mar 2025"));

        // Names that differ only in case keep the order they were given in.
        const QStringList sorted = SnippetText::sortedCollections({"work", "Alpha", "Work", "beta"});
        QCOMPARE(sorted, (QStringList{"Alpha", "beta", "work", "Work"}));
        QCOMPARE(SnippetText::collectionHelp({}), QStringLiteral("Type a name to group this snippet."));
        QCOMPARE(SnippetText::collectionHelp({"Alpha", "beta", "work"}),
                 QStringLiteral("Type a new name or pick Alpha, beta and work."));

        QVERIFY(!SnippetText::canSave(QStringLiteral(" \n\t ")));
        QVERIFY(SnippetText::canSave(QStringLiteral(" x ")));

        QCOMPARE(SnippetText::metaLine(QStringLiteral("Work"), QStringLiteral("Today at 14:05")),
                 QStringLiteral("Work · Edited today at 14:05"));
        QCOMPARE(SnippetText::metaLine({}, QStringLiteral("3 Mar 2025 at 09:00")),
                 QStringLiteral("Edited 3 Mar 2025 at 09:00"));
        QCOMPARE(SnippetText::rowContent(QStringLiteral("one\ntwo")), QStringLiteral("one · two"));
        QCOMPARE(SnippetText::rowTitle({}), QStringLiteral("Untitled"));
        QCOMPARE(SnippetText::rowTitle(QStringLiteral("  ")), QStringLiteral("  "));
        QCOMPARE(SnippetText::slotText(2), QStringLiteral("Ctrl+Shift+3"));
        QCOMPARE(SnippetText::slotKeys(8), (QStringList{"Ctrl", "Shift", "9"}));
    }
};

QB_TEST(TestSnippetText)
#include "tst_snippettext.moc"
