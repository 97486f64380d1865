#include "TestSupport.h"

#include "../store/StoreTestSupport.h"

#include "FoldedText.h"
#include "FuzzyScoring.h"
#include "FuzzySearch.h"

#include <QRandomGenerator>

using MatchRange = FuzzySearchResult::MatchRange;
using MatchField = MatchRange::MatchField;

namespace {

// One clip scored as the search is defined, field by field, with the plain
// scorer over UTF-16 text: the yardstick for the search and its shortcuts.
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

// The same of what FuzzySearch::search() finds among `items`.
QStringList hitList(const QList<FuzzySearchResult> &results, const QList<ClipboardItemPtr> &items)
{
    QStringList out;
    for (const FuzzySearchResult &r : results)
        out.append(QStringLiteral("clip %1: %2").arg(items.indexOf(r.item)).arg(r.score));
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

// The search's scores, order and ranges as the search defines them, field
// by field, and its scoring shortcuts against the plain scorer.
class TestSearchDefinition : public QObject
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

    // Random clips and queries: the search finds what the definition finds,
    // in the same order, with the same highlight ranges.
    void searchMatchesTheDefinition()
    {
        ClipMaker maker{300};
        QList<ClipboardItemPtr> items;
        for (int i = 0; i < 300; ++i)
            items.append(maker.make());
        QStringList queries{QStringLiteral("e"), QStringLiteral("LOG"), QStringLiteral("red car"),
                            QStringLiteral(" "), QStringLiteral("\u0130"), QStringLiteral("m\u00FCnchen"),
                            QStringLiteral("kelvin"), QStringLiteral("\u037E"), QStringLiteral("cpy"),
                            QStringLiteral("STRASSE"), QStringLiteral("stra\u00DFe"), QStringLiteral("#ff"),
                            QStringLiteral("abcd")};
        for (int i = 0; i < 25; ++i)
            queries.append(maker.queryFrom(items));
        for (const QString &query : std::as_const(queries)) {
            const QList<FuzzySearchResult> results = FuzzySearch::search(query, items);
            QCOMPARE(hitList(results, items), expectedHits(query, items));
            for (const FuzzySearchResult &r : results)
                QCOMPARE(r.matchRanges, expectedScore(query, *r.item).ranges);
        }
        QVERIFY(FuzzySearch::search(QString(), items).isEmpty());
    }

    // Many equal scores keep the order of the list.
    void tiesKeepTheListOrder()
    {
        QList<ClipboardItemPtr> items;
        for (int i = 0; i < 3000; ++i)
            items.append(clip(i % 3 ? QStringLiteral("my tag") : QStringLiteral("tag cloud")));
        const QList<FuzzySearchResult> results = FuzzySearch::search(QStringLiteral("tag"), items);
        QCOMPARE(results.size(), 3000);
        QCOMPARE(hitList(results, items), expectedHits(QStringLiteral("tag"), items));
    }

    // Stored clips: their contents are read from the store; a clip changed
    // in memory is searched as it is now, and a row deleted by another
    // context reads as an empty content.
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
        QCOMPARE(hitList(FuzzySearch::search(QStringLiteral("zebra"), items), items),
                 QStringList{QStringLiteral("clip 5: 710")});
        {
            ModelContext other(*store.container);
            other.remove(other.find<ClipboardItem>(items[7]->id()));
            other.save();
        }
        for (const QString &query : {QStringLiteral("log"), QStringLiteral("tag"), QStringLiteral("e")})
            QCOMPARE(hitList(FuzzySearch::search(query, items), items), expectedHits(query, items));
    }
};

QB_TEST(TestSearchDefinition)
#include "tst_searchdefinition.moc"
