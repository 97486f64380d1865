#include "FuzzyScoring.h"

#include "CharacterScan.h"

#include <unicode/normalizer2.h>
#include <unicode/unistr.h>

namespace {

const icu::Normalizer2 *nfc()
{
    static const icu::Normalizer2 *instance = [] {
        UErrorCode status = U_ZERO_ERROR;
        const icu::Normalizer2 *n = icu::Normalizer2::getNFCInstance(status);
        return U_FAILURE(status) ? nullptr : n;
    }();
    return instance;
}

bool isComposed(QStringView s)
{
    const icu::Normalizer2 *n = nfc();
    if (!n)
        return true;
    UErrorCode status = U_ZERO_ERROR;
    const icu::UnicodeString alias(false, reinterpret_cast<const char16_t *>(s.utf16()), int32_t(s.size()));
    return n->quickCheck(alias, status) == UNORM_YES && U_SUCCESS(status);
}

// Canonical equivalence of one character of the text with a query character
// that is in composed form already.
bool sameCharacter(QStringView character, const QString &composedQueryCharacter)
{
    if (character == composedQueryCharacter)
        return true;
    if (isComposed(character))
        return false;
    return character.toString().normalized(QString::NormalizationForm_C) == composedQueryCharacter;
}

// Whether the query's units occur in this order (a necessary condition for an
// ASCII query whose characters have no other canonical form in the text).
bool hasUnitSubsequence(QStringView text, QStringView query)
{
    qsizetype from = 0;
    for (QChar c : query) {
        from = text.indexOf(c, from);
        if (from < 0)
            return false;
        ++from;
    }
    return true;
}

} // namespace

FuzzySearch::Query::Query(QString lowered) : m_text(std::move(lowered))
{
    m_ascii = CharacterScan::isSimple(m_text);
    CharacterScan::forEachCharacter(m_text, [&](QStringView c) {
        m_characters.append(m_ascii ? c.toString() : c.toString().normalized(QString::NormalizationForm_C));
        return true;
    });
    m_characterCount = m_characters.size();
    const QList<QStringView> words = QStringView(m_text).split(u' ', Qt::SkipEmptyParts);
    if (words.size() >= 2)
        m_words = words;
}

QString FuzzySearch::lowercased(QStringView text)
{
    QString out;
    lowercase(text, out);
    return out;
}

void FuzzySearch::lowercase(QStringView text, QString &out)
{
    const qsizetype n = text.size();
    out.resize(n);
    char16_t *d = reinterpret_cast<char16_t *>(out.data());
    const char16_t *s = text.utf16();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = s[i];
        if (c >= 0x80) {
            out = text.toString().toLower();
            return;
        }
        d[i] = char16_t(c - u'A') < 26 ? char16_t(c | 0x20) : c;
    }
}

qsizetype FuzzySearch::appendOccurrences(QStringView text, QStringView needle, QList<Utf16Range> &out)
{
    qsizetype count = 0;
    qsizetype from = 0;
    while ((from = text.indexOf(needle, from)) >= 0) {
        out.append({from, needle.size()});
        from += needle.size();
        ++count;
    }
    return count;
}

namespace {
struct Span {
    Utf16Range range;
    qsizetype characters = 0;
};

std::optional<Span> subsequenceSpan(const FuzzySearch::Query &query, QStringView t)
{
    const QStringList &q = query.characters();
    const qsizetype n = q.size();
    if (n == 0 || t.isEmpty())
        return std::nullopt;
    const qsizetype maxSpan = 3 * n;

    if (query.isAscii() && CharacterScan::isSimple(t)) {
        const qsizetype first = t.indexOf(q[0][0]);
        if (first < 0)
            return std::nullopt;
        qsizetype matched = 1;
        qsizetype i = first;
        while (matched < n) {
            ++i;
            if (i >= t.size() || i - first + 1 > maxSpan)
                return std::nullopt;
            if (t[i] == q[matched][0])
                ++matched;
        }
        return Span{{first, i - first + 1}, i - first + 1};
    }

    // ';' and '`' have other canonical forms, so they cannot be checked by unit.
    if (query.isAscii() && !query.text().contains(u';') && !query.text().contains(u'`')
        && !hasUnitSubsequence(t, query.text()))
        return std::nullopt;

    CharacterScan::CharacterCursor cursor(t);
    qsizetype start = 0, end = 0;
    qsizetype index = 0;
    qsizetype matched = 0;
    qsizetype firstIndex = -1, firstStart = 0;
    while (cursor.next(start, end)) {
        // Greedy matching never shortens a span: once it is too long, stop.
        if (firstIndex >= 0 && index - firstIndex + 1 > maxSpan)
            return std::nullopt;
        if (sameCharacter(t.mid(start, end - start), q[matched])) {
            if (matched == 0) {
                firstIndex = index;
                firstStart = start;
            }
            if (++matched == n)
                return Span{{firstStart, end - firstStart}, index - firstIndex + 1};
        }
        ++index;
    }
    return std::nullopt;
}
} // namespace

std::optional<Utf16Range> FuzzySearch::fuzzyMatch(const Query &query, QStringView loweredText)
{
    const auto span = subsequenceSpan(query, loweredText);
    if (!span)
        return std::nullopt;
    return span->range;
}

std::optional<FuzzySearch::FieldMatch> FuzzySearch::scoreLowered(const Query &query, QStringView t, qint64 weight)
{
    const QStringView q = query.text();
    if (q.isEmpty() || t.isEmpty())
        return std::nullopt;

    if (t.size() >= q.size()) {
        if (t.startsWith(q)) {
            if (t.size() == q.size())
                return FieldMatch{weight * 100, {{0, t.size()}}};
            return FieldMatch{weight * 80, {{0, q.size()}}};
        }
        const qsizetype first = t.indexOf(q);
        if (first >= 0) {
            FieldMatch match;
            const qsizetype count = appendOccurrences(t, q, match.ranges);
            bool wordStart = first == 0;
            if (!wordStart) {
                const qsizetype before = CharacterScan::previousCharacterStart(t, first);
                const char32_t c = CharacterScan::codePointAt(t, before);
                wordStart = !CharacterScan::isLetter(c) && !CharacterScan::isNumber(c);
            }
            match.score = weight * (wordStart ? 70 : 50) + weight * count;
            return match;
        }
    }

    const QList<QStringView> &words = query.words();
    if (!words.isEmpty()) {
        bool all = true;
        for (QStringView w : words) {
            if (!t.contains(w)) {
                all = false;
                break;
            }
        }
        if (all) {
            FieldMatch match{weight * 30, {}};
            for (QStringView w : words)
                appendOccurrences(t, w, match.ranges);
            return match;
        }
    }

    if (!query.allowsSubsequence())
        return std::nullopt;
    const auto span = subsequenceSpan(query, t);
    if (!span)
        return std::nullopt;
    const qint64 factor = std::max<qint64>(10 - (span->characters - query.characterCount()), 1);
    return FieldMatch{weight * factor / 5, {span->range}};
}

std::optional<FuzzySearch::FieldMatch> FuzzySearch::scoreField(QStringView loweredQuery, QStringView text,
                                                               qint64 weight)
{
    const Query query(loweredQuery.toString());
    return scoreLowered(query, lowercased(text), weight);
}
