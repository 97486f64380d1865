#include "TestSupport.h"

#include "../store/StoreTestSupport.h"

#include "FoldedText.h"
#include "FuzzyScoring.h"
#include "FuzzySearch.h"
#include "SearchCorpus.h"

#include <QFile>
#include <QRandomGenerator>
#include <QThread>

using MatchRange = FuzzySearchResult::MatchRange;
using MatchField = MatchRange::MatchField;

namespace {

// One clip scored as the search is defined, field by field, with the plain
// scorer over UTF-16 text: the yardstick for the corpus and its shortcuts.
struct Expected {
    qint64 score = 0;
    QList<MatchRange> ranges;
};

Expected expectedScore(const QString &query, const ClipboardItem &clip)
{
    Expected out;
    const QString q = FuzzySearch::lowercased(query);
    auto add = [&](MatchField field, const FuzzySearch::FieldMatch &m) {
        out.score += m.score;
        out.ranges.append({field, m.ranges});
    };
    const std::optional<QString> text = clip.getContentAsString();
    const QString preview = clip.preview();
    if (auto m = FuzzySearch::scoreField(q, text ? *text : preview, 10)) {
        QList<Utf16Range> occurrences;
        if (FuzzySearch::appendOccurrences(FuzzySearch::lowercased(preview), q, &occurrences) > 0)
            m->ranges = occurrences;
        add(MatchField::preview, *m);
    } else if (text && preview != *text) {
        if (auto p = FuzzySearch::scoreField(q, preview, 10))
            add(MatchField::preview, *p);
    }
    auto one = [&](MatchField field, const std::optional<QString> &value, qint64 weight) {
        if (value)
            if (auto m = FuzzySearch::scoreField(q, *value, weight))
                add(field, *m);
    };
    one(MatchField::sourceAppName, clip.sourceAppName(), 5);
    one(MatchField::sourceFileName, clip.sourceFileName(), 7);
    one(MatchField::fileExtension, clip.fileExtension(), 3);
    for (const QString &tag : clip.tags())
        one(MatchField::tags, tag, 6);
    one(MatchField::imageTextContent, clip.imageTextContent(), 8);
    for (const QString &c : clip.ocrDetectedColors().value_or(QStringList()))
        one(MatchField::ocrDetectedColors, c, 4);
    for (const QString &u : clip.ocrDetectedURLs().value_or(QStringList()))
        one(MatchField::ocrDetectedURLs, u, 6);
    one(MatchField::ocrCodeLanguage, clip.ocrCodeLanguage(), 5);
    return out;
}

// "clip 3: 720" per hit, best first, ties in list order.
QStringList expectedHits(const QString &query, const QList<ClipboardItemPtr> &items)
{
    QList<std::pair<qint64, qsizetype>> scored;
    for (qsizetype i = 0; i < items.size(); ++i) {
        const qint64 s = expectedScore(query, *items[i]).score;
        if (s >= 1)
            scored.append({s, i});
    }
    std::stable_sort(scored.begin(), scored.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
    QStringList out;
    for (const auto &[s, i] : scored)
        out.append(QStringLiteral("clip %1: %2").arg(i).arg(s));
    return out;
}

QStringList hitList(const SearchHits &hits)
{
    QStringList out;
    for (qsizetype i = 0; i < hits.size(); ++i)
        out.append(QStringLiteral("clip %1: %2").arg(hits.position(i)).arg(hits.score(i)));
    return out;
}

ClipboardItemPtr clip(const QString &text, const QString &preview = QString(),
                      ClipboardType type = ClipboardType::plainText)
{
    ClipboardItem::Values v;
    v.type = type;
    v.content = text.toUtf8();
    v.preview = preview.isNull() ? text : preview;
    v.size = v.content.size();
    return std::make_shared<ClipboardItem>(v);
}

// Random clips whose texts make every rule fire: words that share prefixes,
// mixed case, CR LF, digits and punctuation before matches, text outside
// ASCII (letters that grow when lower-cased, the Kelvin sign, combining
// accents, emoji, the Greek question mark), previews that are the first line,
// a changed text or nothing, and the other fields.
class ClipMaker
{
public:
    explicit ClipMaker(quint32 seed) : m_rng(seed) {}

    QString word()
    {
        static const QStringList words{
            QStringLiteral("log"),   QStringLiteral("Login"), QStringLiteral("LOGS"),   QStringLiteral("red"),
            QStringLiteral("car"),   QStringLiteral("tag"),   QStringLiteral("hashtag"), QStringLiteral("e"),
            QStringLiteral("ab"),    QStringLiteral("abc"),   QStringLiteral("axbxc"),  QStringLiteral("copy"),
            QStringLiteral("cpy"),   QStringLiteral("1tag"),  QStringLiteral("#tag"),   QStringLiteral("M\u00FCnchen"),
            QStringLiteral("\u0130stanbul"), QStringLiteral("\u212Aelvin"), QStringLiteral("cafe\u0301"),
            QStringLiteral("caf\u00E9"), QStringLiteral("\U0001F600"), QStringLiteral("a;b"), QStringLiteral("a\u037Eb"),
            QStringLiteral("x"),     QStringLiteral("meeting"), QStringLiteral("notes"), QStringLiteral("Stra\u00DFe"),
        };
        return words[m_rng.bounded(int(words.size()))];
    }
    QString text(int maxWords)
    {
        static const QStringList gaps{QStringLiteral(" "), QStringLiteral("  "), QStringLiteral("\r\n"),
                                      QStringLiteral("\n"), QStringLiteral(", "), QStringLiteral("-"),
                                      QString(), QStringLiteral("x")};
        QString s;
        const int n = m_rng.bounded(maxWords + 1);
        for (int i = 0; i < n; ++i) {
            if (i > 0)
                s += gaps[m_rng.bounded(int(gaps.size()))];
            s += word();
        }
        return s;
    }
    ClipboardItemPtr make()
    {
        ClipboardItem::Values v;
        const int kind = m_rng.bounded(10);
        const QString t = text(kind == 0 ? 60 : 8);
        v.content = t.toUtf8();
        switch (m_rng.bounded(4)) {
        case 0:
            v.preview = t.section(u'\n', 0, 0).trimmed();
            break;
        case 1:
            v.preview = text(3);
            break;
        default:
            v.preview = t;
            break;
        }
        if (kind == 1) {
            v.type = ClipboardType::image;
            v.content = QByteArray("\x89PNG\r\n", 6);
            v.imageTextContent = text(6);
            v.ocrDetectedColors = QStringList{QStringLiteral("#FF00aa"), text(1)};
            v.ocrDetectedURLs = QStringList{QStringLiteral("https://example.com/") + text(2)};
            v.ocrCodeLanguage = QStringLiteral("Swift");
        } else if (kind == 2) {
            v.type = ClipboardType::richText;
            v.content = "{\\rtf1\\ansi " + t.toUtf8() + " {\\b " + text(2).toUtf8() + "}}";
        } else if (kind == 3) {
            v.content = QByteArray("\xff\xfe") + v.content;  // not UTF-8: the preview stands in
        } else if (kind == 4) {
            v.type = ClipboardType::file;
            v.sourceFileName = text(2) + QStringLiteral(".pdf");
            v.fileExtension = m_rng.bounded(2) ? QStringLiteral("PDF") : QStringLiteral("e");
        }
        if (m_rng.bounded(3) == 0)
            v.sourceAppName = word();
        if (m_rng.bounded(3) == 0)
            v.tags = QStringList{word(), word()};
        v.size = v.content.size();
        return std::make_shared<ClipboardItem>(v);
    }
    // A piece of a clip's text, in another case now and then.
    QString queryFrom(const QList<ClipboardItemPtr> &items)
    {
        const QString source = items[m_rng.bounded(int(items.size()))]->preview() + u' ' + text(3);
        if (source.isEmpty())
            return QStringLiteral("e");
        const int at = m_rng.bounded(int(source.size()));
        QString q = source.mid(at, 1 + m_rng.bounded(9));
        if (m_rng.bounded(3) == 0)
            q = q.toUpper();
        return q.isEmpty() ? QStringLiteral("e") : q;
    }
    quint32 bounded(quint32 n) { return m_rng.bounded(n); }

private:
    QRandomGenerator m_rng;
};

} // namespace

Q_DECLARE_METATYPE(QList<ClipboardItemPtr>)

// The prepared search: scores, order and ranges as the search defines them,
// whatever shortcut a keystroke takes.
class TestSearchCorpus : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The byte scorer of ASCII text agrees with the UTF-16 scorer on every
    // rule, scores and ranges, across the block sizes of its vector scans.
    void asciiScoringAgreesWithUtf16()
    {
        QRandomGenerator rng(11);
        const QString alphabet = QStringLiteral("abcab e-1 \r\n;");
        const QStringList queries{QStringLiteral("a"),    QStringLiteral("ab"),   QStringLiteral("abc"),
                                  QStringLiteral("b a"),  QStringLiteral("ab c"), QStringLiteral("e"),
                                  QStringLiteral(" "),    QStringLiteral("a\r"),  QStringLiteral("cab ab e"),
                                  QStringLiteral("\u037E"), QStringLiteral("a\u037Eb"), QStringLiteral("\u00E9"),
                                  QStringLiteral("caf\u00E9 ab"), QStringLiteral("a\nb"), QStringLiteral("1")};
        for (const QString &queryText : queries) {
            const FuzzySearch::Query query(FuzzySearch::lowercased(queryText));
            for (int round = 0; round < 400; ++round) {
                QString text;
                for (int i = 0, n = rng.bounded(70); i < n; ++i)
                    text += alphabet[rng.bounded(int(alphabet.size()))];
                const auto utf16 = FuzzySearch::scoreLowered(query, text, 7, true);
                QList<Utf16Range> ranges;
                const qint64 bytes = FuzzySearch::scoreAscii(query, text.toLatin1(), 7, &ranges);
                QCOMPARE(FuzzySearch::scoreAscii(query, text.toLatin1(), 7), bytes);
                QCOMPARE(ranges, utf16 ? utf16->ranges : QList<Utf16Range>());
                QVERIFY2(bytes == (utf16 ? utf16->score : -1),
                         qPrintable(QStringLiteral("%1 in %2: %3 vs %4")
                                        .arg(queryText.toUtf8().toPercentEncoding(), text.toUtf8().toPercentEncoding())
                                        .arg(bytes)
                                        .arg(utf16 ? utf16->score : -1)));
            }
        }
    }

    // Texts moved into an arena read as before, across block boundaries;
    // texts too long for a block and empty ones keep their own memory; a
    // text outlives the arena and its copies outlive the text.
    void textsInAnArena()
    {
        QRandomGenerator rng(5);
        std::vector<FuzzySearch::FoldedText> texts;
        QStringList sources;
        FuzzySearch::FoldedText copy;
        {
            FuzzySearch::TextArena arena;
            for (int i = 0; i < 600; ++i) {
                const int length = i == 7 ? int(FuzzySearch::TextArena::largestText) + 1 : i == 8 ? 0 : rng.bounded(1, 9000);
                QString text;
                for (int k = 0; k < length; ++k)
                    text += QChar(u'A' + rng.bounded(26));
                if (i % 5 == 0 && !text.isEmpty())
                    text[0] = QChar(0x00C9);  // UTF-16 units
                sources.append(text);
                texts.push_back(FuzzySearch::FoldedText::fromText(text));
                texts.back().moveInto(arena);
            }
            QVERIFY(arena.blockCount() > 1);
            copy = texts[3];
        }
        for (size_t i = 0; i < texts.size(); ++i) {
            QCOMPARE(texts[i].isInArena(), i != 7 && i != 8);
            QCOMPARE(texts[i].view().toString(), sources[qsizetype(i)].toLower());
            QCOMPARE(texts[i].memoryBytes() >= texts[i].view().size(), true);
        }
        texts.clear();
        QCOMPARE(copy.view().toString(), sources[3].toLower());
    }

    // Random clips and queries: the corpus finds what the definition finds,
    // in the same order, with the same highlight ranges, also when the list
    // is large enough to be cut into pieces for several threads.
    void searchMatchesTheDefinition_data()
    {
        QTest::addColumn<int>("clips");
        QTest::addColumn<qint64>("budget");
        QTest::newRow("few clips") << 60 << SearchCorpus::defaultMemoryBudget;
        QTest::newRow("many clips, in pieces") << 3000 << SearchCorpus::defaultMemoryBudget;
        QTest::newRow("no text kept") << 300 << qint64(0);
    }
    void searchMatchesTheDefinition()
    {
        QFETCH(int, clips);
        QFETCH(qint64, budget);
        ClipMaker maker{quint32(clips)};
        QList<ClipboardItemPtr> items;
        for (int i = 0; i < clips; ++i)
            items.append(maker.make());
        SearchCorpus corpus(budget);
        corpus.sync(items);
        QStringList queries{QStringLiteral("e"), QStringLiteral("LOG"), QStringLiteral("red car"),
                            QStringLiteral(" "), QStringLiteral("\u0130"), QStringLiteral("m\u00FCnchen"),
                            QStringLiteral("kelvin"), QStringLiteral("\u037E"), QStringLiteral("cpy"),
                            QStringLiteral("STRASSE"), QStringLiteral("stra\u00DFe"), QStringLiteral("#ff")};
        for (int i = 0; i < 25; ++i)
            queries.append(maker.queryFrom(items));
        for (const QString &query : std::as_const(queries)) {
            const SearchHits hits = corpus.search(query, items);
            QCOMPARE(hitList(hits), expectedHits(query, items));
            for (qsizetype i = 0; i < std::min<qsizetype>(hits.size(), 40); ++i)
                QCOMPARE(corpus.matchRanges(query, hits.item(i)), expectedScore(query, *hits.item(i)).ranges);
        }
    }

    // Typing a query one character at a time, and deleting it again: each
    // keystroke gives what a fresh search gives, narrowed or not.
    void growingQueries_data()
    {
        QTest::addColumn<QList<ClipboardItemPtr>>("items");
        QTest::addColumn<QString>("typed");

        // Shorter forms of these find less than the longer form does.
        const QList<ClipboardItemPtr> tricky{
            clip(QStringLiteral("the car is red")),              // "red " is absent, "red car" all words
            clip(QStringLiteral("red\ncar")),
            clip(QStringLiteral("a123456bcd")),                 // "ab" spans 8 > 6, "abcd" spans 10 <= 12
            clip(QStringLiteral("car red")),
            clip(QStringLiteral("x"), QStringLiteral("red car")),
        };
        QTest::newRow("trailing space, then a second word") << tricky << QStringLiteral("red car");
        QTest::newRow("leading spaces") << tricky << QStringLiteral("  red car");
        QTest::newRow("subsequence span grows more slowly") << tricky << QStringLiteral("abcd");
        QTest::newRow("case of the typed text") << tricky << QStringLiteral("RED Car");

        ClipMaker maker(5);
        QList<ClipboardItemPtr> random;
        for (int i = 0; i < 1500; ++i)
            random.append(maker.make());
        QTest::newRow("random clips, one word") << random << QStringLiteral("Login");
        QTest::newRow("random clips, words") << random << QStringLiteral("log tag red car");
        QTest::newRow("random clips, outside ASCII") << random << QStringLiteral("M\u00FCnchen Stra\u00DFe");
    }
    void growingQueries()
    {
        QFETCH(QList<ClipboardItemPtr>, items);
        QFETCH(QString, typed);
        SearchCorpus corpus;
        corpus.sync(items);
        QStringList keystrokes;
        for (qsizetype n = 1; n <= typed.size(); ++n)
            keystrokes.append(typed.left(n));
        for (qsizetype n = typed.size() - 1; n >= 1; --n)
            keystrokes.append(typed.left(n));
        for (const QString &query : std::as_const(keystrokes))
            QCOMPARE(hitList(corpus.search(query, items)), expectedHits(query, items));
    }

    // A search over another list, or after a clip changed, does not reuse
    // what an earlier search found.
    void changesBetweenKeystrokes()
    {
        QList<ClipboardItemPtr> items{clip(QStringLiteral("alpha beta")), clip(QStringLiteral("beta gamma")),
                                      clip(QStringLiteral("gamma delta"))};
        SearchCorpus corpus;
        corpus.sync(items);
        QCOMPARE(hitList(corpus.search(QStringLiteral("gamma"), items)), expectedHits(QStringLiteral("gamma"), items));

        // The first clip's text changes: a longer query finds it.
        items[0]->setContent(QByteArrayLiteral("gamma delta epsilon"));
        items[0]->setPreview(QStringLiteral("gamma delta epsilon"));
        corpus.update(items[0]);
        QCOMPARE(hitList(corpus.search(QStringLiteral("gamma delta"), items)),
                 expectedHits(QStringLiteral("gamma delta"), items));

        // A changed clip that was not handed over is made ready again.
        items[1]->setTags({QStringLiteral("gamma delta")});
        QCOMPARE(hitList(corpus.search(QStringLiteral("gamma delta"), items)),
                 expectedHits(QStringLiteral("gamma delta"), items));

        // Another list: only its clips, in its order.
        const QList<ClipboardItemPtr> filtered{items[2], items[0]};
        QCOMPARE(hitList(corpus.search(QStringLiteral("gamma delta e"), filtered)),
                 expectedHits(QStringLiteral("gamma delta e"), filtered));

        corpus.remove(items[2].get());
        QVERIFY(!corpus.contains(items[2].get()));
        QCOMPARE(corpus.size(), 2);
        corpus.sync({items[1]});
        QCOMPARE(corpus.size(), 1);
        QVERIFY(corpus.search(QStringLiteral("alpha"), {}).isEmpty());
        QVERIFY(corpus.search(QString(), items).isEmpty());
    }

    // Many equal scores across the pieces that are scored apart.
    void tiesKeepTheListOrder()
    {
        QList<ClipboardItemPtr> items;
        for (int i = 0; i < 5000; ++i)
            items.append(clip(i % 3 ? QStringLiteral("my tag") : QStringLiteral("tag cloud")));
        SearchCorpus corpus;
        const SearchHits hits = corpus.search(QStringLiteral("tag"), items);
        QCOMPARE(hits.size(), 5000);
        for (qsizetype i = 1; i < hits.size(); ++i) {
            QVERIFY(hits.score(i - 1) >= hits.score(i));
            if (hits.score(i - 1) == hits.score(i))
                QVERIFY(hits.position(i - 1) < hits.position(i));
        }
        QCOMPARE(hits.item(0), items[0]);
        QCOMPARE(hits.results().size(), 5000);
        QCOMPARE(hits.items().constFirst(), items[0]);
    }

    // Stored clips: contents are read from the store in batches; a clip
    // changed in memory is searched as it is now.
    void storedClips()
    {
        TempStore store;
        ClipMaker maker(3);
        {
            ModelContext writer(*store.container);
            for (int i = 0; i < 400; ++i)
                writer.insert(maker.make());
            writer.save();
        }
        ModelContext context(*store.container);
        QList<ClipboardItemPtr> items = context.fetch<ClipboardItem>();
        QCOMPARE(items.size(), 400);
        items[5]->setContent(QByteArrayLiteral("changed in memory: zebra"));

        SearchCorpus corpus;
        corpus.sync(items);
        QVERIFY(corpus.memoryBytes() > 0);
        QCOMPARE(hitList(corpus.search(QStringLiteral("zebra"), items)), QStringList{QStringLiteral("clip 5: 710")});
        for (const QString &query : {QStringLiteral("log"), QStringLiteral("tag"), QStringLiteral("e")})
            QCOMPARE(hitList(corpus.search(query, items)), expectedHits(query, items));

        // A row deleted by another context reads as an empty content.
        {
            ModelContext other(*store.container);
            auto gone = other.find<ClipboardItem>(items[7]->id());
            other.remove(gone);
            other.save();
        }
        SearchCorpus fresh;
        QCOMPARE(hitList(fresh.search(QStringLiteral("e"), items)), expectedHits(QStringLiteral("e"), items));
    }

    // Many stored clips are made ready through connections of their own, in
    // parallel, now or in the background: whenever the search comes, and
    // whatever cancels the preparation, it finds what the definition finds.
    void preparationInParallelAndInBackground_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<qint64>("budget");
        for (const char *how : {"sync", "search at once", "search later", "cancelled by a sync",
                                "cancelled by another background sync", "store file unreachable"}) {
            QTest::newRow(how) << QString::fromUtf8(how) << SearchCorpus::defaultMemoryBudget;
            QTest::addRow("%s, small budget", how) << QString::fromUtf8(how) << qint64(20000);
        }
    }
    void preparationInParallelAndInBackground()
    {
        QFETCH(QString, how);
        QFETCH(qint64, budget);
        TempStore store;
        ClipMaker maker(11);
        {
            ModelContext writer(*store.container);
            for (int i = 0; i < 3000; ++i)
                writer.insert(maker.make());
            writer.save();
        }
        ModelContext context(*store.container);
        QList<ClipboardItemPtr> items = context.fetch<ClipboardItem>();
        QCOMPARE(items.size(), 3000);
        // Changed in memory, loaded, and never saved: read from the clips.
        items[5]->setContent(QByteArrayLiteral("changed in memory: zebra"));
        (void)items[6]->content();
        items.insert(9, maker.make());
        items[9]->setContent(QByteArrayLiteral("unsaved zebra"));
        // Clips listed twice, and a list with gaps where the clips are read
        // a piece at a time (1,024 to a piece).
        items.insert(1500, items[3]);
        QList<ClipboardItemPtr> withGaps = items;
        for (qsizetype at : {qsizetype(1024), qsizetype(2048), qsizetype(2049), qsizetype(3000)})
            withGaps.insert(at, nullptr);

        // A store file that cannot be opened again: the clips' own connection reads.
        const QString moved = store.path() + QStringLiteral(".moved");
        if (how == QStringLiteral("store file unreachable"))
            QVERIFY(QFile::rename(store.path(), moved));

        SearchCorpus corpus(budget);
        if (how == QStringLiteral("sync") || how == QStringLiteral("store file unreachable")) {
            corpus.sync(items);
        } else if (how.startsWith(QStringLiteral("search"))) {
            corpus.syncInBackground(withGaps);
            QVERIFY(corpus.isSyncing());
            if (how == QStringLiteral("search later"))
                QThread::msleep(300);
        } else if (how == QStringLiteral("cancelled by a sync")) {
            corpus.syncInBackground(items);
            corpus.sync(items.mid(0, 2000));
        } else {
            corpus.syncInBackground(items.mid(1000));
            corpus.syncInBackground(items);
        }
        const QStringList zebra = hitList(corpus.search(QStringLiteral("zebra"), items));
        QVERIFY(!corpus.isSyncing());
        QCOMPARE(zebra.size(), 2);
        QCOMPARE(zebra, expectedHits(QStringLiteral("zebra"), items));
        for (const QString &query : {QStringLiteral("log"), QStringLiteral("tag"), QStringLiteral("e")})
            QCOMPARE(hitList(corpus.search(query, items)), expectedHits(query, items));
        const QList<FuzzySearchResult> ranged = corpus.searchWithRanges(QStringLiteral("cafe"), items);
        QVERIFY(!ranged.isEmpty());
        for (const FuzzySearchResult &r : ranged)
            QCOMPARE(r.matchRanges, expectedScore(QStringLiteral("cafe"), *r.item).ranges);
        QVERIFY(corpus.memoryBytes() <= budget + 70000);
        if (how == QStringLiteral("store file unreachable"))
            QVERIFY(QFile::rename(moved, store.path()));
    }

    // A corpus let go while its background preparation runs: nothing of it
    // is touched afterwards, and the clips and the store go on as before.
    void destroyedWhilePreparing()
    {
        TempStore store;
        ClipMaker maker(12);
        {
            ModelContext writer(*store.container);
            for (int i = 0; i < 4000; ++i)
                writer.insert(maker.make());
            writer.save();
        }
        auto context = std::make_unique<ModelContext>(*store.container);
        const QList<ClipboardItemPtr> items = context->fetch<ClipboardItem>();
        // Read in a context of its own, so that `items` keep no content.
        ModelContext reference(*store.container);
        const QStringList expected = expectedHits(QStringLiteral("tag"), reference.fetch<ClipboardItem>());
        for (int delayMs : {0, 1, 5, 20}) {
            auto corpus = std::make_unique<SearchCorpus>();
            corpus->syncInBackground(items);
            QThread::msleep(delayMs);
            corpus.reset();
        }
        // The clips outlive their store context: the worker never needed it.
        auto corpus = std::make_unique<SearchCorpus>();
        corpus->syncInBackground(items);
        context.reset();
        QCOMPARE(hitList(corpus->search(QStringLiteral("tag"), items)), expected);
    }
};

QB_TEST(TestSearchCorpus)
#include "tst_searchcorpus.moc"
