#include "FuzzyScoring.h"

#include "CharacterScan.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <unicode/normalizer2.h>
#include <unicode/unistr.h>

#include <bit>
#include <cstring>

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
    m_asciiWithoutBreaks = m_ascii && !m_text.contains(u'\n');
    CharacterScan::forEachCharacter(m_text, [&](QStringView c) {
        m_characters.append(m_ascii ? c.toString() : c.toString().normalized(QString::NormalizationForm_C));
        return true;
    });
    m_characterCount = m_characters.size();
    const QList<QStringView> words = QStringView(m_text).split(u' ', Qt::SkipEmptyParts);
    if (words.size() >= 2) {
        m_words = words;
        m_firstWordOffset = words.front().data() - m_text.constData();
    }

    // ASCII text has one unit per character but for CR LF, and no unit that
    // is canonically equivalent to anything else.
    if (m_ascii && !m_text.contains(u'\n')) {
        m_asciiTextMatch = AsciiTextMatch::allRules;
        m_latin1 = m_text.toLatin1();
        m_asciiUnits = m_latin1;
        for (QStringView w : std::as_const(m_words))
            m_latin1Words.append(QByteArrayView(m_latin1).sliced(w.data() - m_text.constData(), w.size()));
    } else if (m_ascii) {
        m_asciiTextMatch = AsciiTextMatch::asUtf16;
    } else {
        // A query with a unit outside ASCII occurs in no ASCII text, nor does
        // one of its words: only a short query's characters can be found.
        m_asciiTextMatch = allowsSubsequence() ? AsciiTextMatch::subsequenceOnly : AsciiTextMatch::none;
        for (const QString &c : std::as_const(m_characters)) {
            if (c.contains(u'\r') || c.contains(u'\n')) {
                m_asciiTextMatch = AsciiTextMatch::asUtf16;
                break;
            }
            if (c.size() != 1 || c[0].unicode() >= 0x80)
                m_asciiTextMatch = AsciiTextMatch::none;
            else
                m_asciiUnits.append(char(c[0].unicode()));
        }
        if (m_asciiTextMatch == AsciiTextMatch::none)
            m_asciiUnits.clear();
    }
}

QString FuzzySearch::lowercased(QStringView text)
{
    QString out;
    lowercase(text, out);
    return out;
}

qsizetype FuzzySearch::find(QStringView text, QStringView needle, qsizetype from)
{
    const qsizetype n = text.size();
    const qsizetype m = needle.size();
    from = std::max<qsizetype>(from, 0);
    if (m == 0)
        return from <= n ? from : -1;
    if (m > n - from)
        return -1;
    if (m == 1)
        return text.indexOf(needle.front(), from);
    const char16_t *h = text.utf16();
    const char16_t *p = needle.utf16();
    const qsizetype lastStart = n - m;
    const size_t middleBytes = size_t(m - 2) * sizeof(char16_t);
    qsizetype i = from;
#if defined(__SSE2__)
    // Candidates are where both the first and the last unit of the needle
    // fit; only those are compared in full.
    const __m128i first = _mm_set1_epi16(short(p[0]));
    const __m128i last = _mm_set1_epi16(short(p[m - 1]));
    for (; i + 8 <= lastStart + 1; i += 8) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i *>(h + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i *>(h + i + m - 1));
        unsigned mask = unsigned(_mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi16(a, first), _mm_cmpeq_epi16(b, last))));
        while (mask) {
            const int bit = std::countr_zero(mask);
            const qsizetype at = i + bit / 2;
            if (std::memcmp(h + at + 1, p + 1, middleBytes) == 0)
                return at;
            mask &= ~(3u << bit);
        }
    }
#endif
    for (; i <= lastStart; ++i)
        if (h[i] == p[0] && h[i + m - 1] == p[m - 1] && std::memcmp(h + i + 1, p + 1, middleBytes) == 0)
            return i;
    return -1;
}

namespace {
inline char16_t asciiLower(char16_t c)
{
    return char16_t(c - u'A') < 26 ? char16_t(c | 0x20) : c;
}
} // namespace

// Both lower-casings below are the hot loop of a search: every clip's text
// passes through one of them on every keystroke. ASCII, by far the most
// common case, is done 16 or 8 units at a time.
bool FuzzySearch::lowercase(QStringView text, QString &out)
{
    const qsizetype n = text.size();
    out.resize(n);
    char16_t *d = reinterpret_cast<char16_t *>(out.data());
    const char16_t *s = text.utf16();
    qsizetype i = 0;
#if defined(__SSE2__)
    const __m128i nonAscii = _mm_set1_epi16(short(0xFF80));
    const __m128i zero = _mm_setzero_si128();
    const __m128i beforeA = _mm_set1_epi16('A' - 1);
    const __m128i afterZ = _mm_set1_epi16('Z' + 1);
    const __m128i caseBit = _mm_set1_epi16(0x20);
    for (; i + 8 <= n; i += 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(s + i));
        if (_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(v, nonAscii), zero)) != 0xFFFF)
            break;
        const __m128i upper = _mm_and_si128(_mm_cmpgt_epi16(v, beforeA), _mm_cmplt_epi16(v, afterZ));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(d + i), _mm_or_si128(v, _mm_and_si128(upper, caseBit)));
    }
#endif
    for (; i < n; ++i) {
        const char16_t c = s[i];
        if (c >= 0x80) {
            out = text.toString().toLower();
            return false;
        }
        d[i] = asciiLower(c);
    }
    return true;
}

bool FuzzySearch::lowercaseAscii(QByteArrayView bytes, QString &out)
{
    const qsizetype n = bytes.size();
    const auto *s = reinterpret_cast<const uchar *>(bytes.data());
    out.resize(n);
    char16_t *d = reinterpret_cast<char16_t *>(out.data());
    qsizetype i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i beforeA = _mm_set1_epi8('A' - 1);
    const __m128i afterZ = _mm_set1_epi8('Z' + 1);
    const __m128i caseBit = _mm_set1_epi8(0x20);
    for (; i + 16 <= n; i += 16) {
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(s + i));
        if (_mm_movemask_epi8(v) != 0)
            return false;
        const __m128i upper = _mm_and_si128(_mm_cmpgt_epi8(v, beforeA), _mm_cmplt_epi8(v, afterZ));
        v = _mm_or_si128(v, _mm_and_si128(upper, caseBit));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(d + i), _mm_unpacklo_epi8(v, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(d + i + 8), _mm_unpackhi_epi8(v, zero));
    }
#endif
    for (; i < n; ++i) {
        if (s[i] >= 0x80)
            return false;
        d[i] = asciiLower(s[i]);
    }
    return true;
}

qsizetype FuzzySearch::appendOccurrences(QStringView text, QStringView needle, QList<Utf16Range> *out,
                                        qsizetype from)
{
    // Occurrences are gathered in a scratch list first, so that the result
    // is allocated once.
    thread_local std::vector<qsizetype> found;
    found.clear();
    const qsizetype m = needle.size();
    if (m == 0)
        return 0;
    const qsizetype n = text.size();
    qsizetype i = std::max<qsizetype>(from, 0);
    if (m == 1) {
        const char16_t c = needle.front().unicode();
        const char16_t *h = text.utf16();
#if defined(__SSE2__)
        const __m128i wanted = _mm_set1_epi16(short(c));
        for (; i + 8 <= n; i += 8) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(h + i));
            unsigned mask = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi16(v, wanted)));
            while (mask) {
                const int bit = std::countr_zero(mask);
                found.push_back(i + bit / 2);
                mask &= ~(3u << bit);
            }
        }
#endif
        for (; i < n; ++i)
            if (h[i] == c)
                found.push_back(i);
    } else {
        while ((i = find(text, needle, i)) >= 0) {
            found.push_back(i);
            i += m;
        }
    }
    if (out) {
        out->reserve(out->size() + qsizetype(found.size()));
        for (qsizetype at : found)
            out->append({at, m});
    }
    return qsizetype(found.size());
}

namespace {
struct Span {
    Utf16Range range;
    qsizetype characters = 0;
};

bool isAsciiText(QStringView t)
{
    for (QChar c : t)
        if (c.unicode() >= 0x80)
            return false;
    return true;
}

std::optional<Span> subsequenceSpan(const FuzzySearch::Query &query, QStringView t, bool asciiText)
{
    const QStringList &q = query.characters();
    const qsizetype n = q.size();
    if (n == 0 || t.isEmpty())
        return std::nullopt;
    const qsizetype maxSpan = 3 * n;

    // ASCII text: every unit is a character except CR LF, which is one. The
    // query's characters are never part of such a pair.
    if (query.isAsciiWithoutBreaks() && (asciiText || isAsciiText(t))) {
        const qsizetype first = t.indexOf(q[0][0]);
        if (first < 0)
            return std::nullopt;
        qsizetype matched = 1;
        qsizetype pairs = 0;
        qsizetype i = first;
        while (matched < n) {
            ++i;
            if (i >= t.size())
                return std::nullopt;
            if (t[i] == u'\n' && t[i - 1] == u'\r' && i - 1 > first)
                ++pairs;
            if (i - first + 1 - pairs > maxSpan)
                return std::nullopt;
            if (t[i] == q[matched][0])
                ++matched;
        }
        return Span{{first, i - first + 1}, i - first + 1 - pairs};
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
    const auto span = subsequenceSpan(query, loweredText, false);
    if (!span)
        return std::nullopt;
    return span->range;
}

namespace {
qint64 subsequenceScore(const FuzzySearch::Query &query, qsizetype spanCharacters, qint64 weight)
{
    const qint64 factor = std::max<qint64>(10 - (spanCharacters - query.characterCount()), 1);
    return weight * factor / 5;
}
} // namespace

std::optional<FuzzySearch::FieldMatch> FuzzySearch::scoreLowered(const Query &query, QStringView t, qint64 weight,
                                                                  bool ascii, bool withRanges)
{
    const QStringView q = query.text();
    if (q.isEmpty() || t.isEmpty())
        return std::nullopt;

    // A byte-order mark at the start is not seen: the field is equal to or
    // begins with the query past it.
    const QStringView shown = Text::withoutByteOrderMark(t);
    const qsizetype mark = t.size() - shown.size();
    if (shown.size() >= q.size() && shown.startsWith(q)) {
        const bool equal = shown.size() == q.size();
        return FieldMatch{weight * (equal ? 100 : 80),
                          withRanges ? QList<Utf16Range>{{mark, q.size()}} : QList<Utf16Range>()};
    }

    auto lastRule = [&]() -> std::optional<FieldMatch> {
        if (withRanges)
            return subsequence(query, t, weight, ascii);
        if (!query.allowsSubsequence())
            return std::nullopt;
        const auto span = subsequenceSpan(query, t, ascii);
        if (!span)
            return std::nullopt;
        return FieldMatch{subsequenceScore(query, span->characters, weight), {}};
    };

    // The words are pieces of the query: without the first word neither the
    // query nor all the words can occur, and the query cannot start before
    // the first word's first occurrence.
    const QList<QStringView> &words = query.words();
    qsizetype queryFrom = 0;
    if (!words.isEmpty()) {
        const qsizetype firstWord = find(t, words.front());
        if (firstWord < 0)
            return lastRule();
        queryFrom = std::max<qsizetype>(0, firstWord - query.firstWordOffset());
    }

    if (t.size() >= q.size()) {
        const qsizetype first = find(t, q, queryFrom);
        if (first >= 0) {
            FieldMatch match;
            const qsizetype count = appendOccurrences(t, q, withRanges ? &match.ranges : nullptr, first);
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

    if (!words.isEmpty()) {
        bool all = true;
        for (qsizetype i = 1; i < words.size() && all; ++i)
            all = find(t, words[i]) >= 0;
        if (all) {
            FieldMatch match{weight * 30, {}};
            if (withRanges)
                for (QStringView w : words)
                    appendOccurrences(t, w, &match.ranges);
            return match;
        }
    }
    return lastRule();
}

std::optional<FuzzySearch::FieldMatch> FuzzySearch::subsequence(const Query &query, QStringView t, qint64 weight,
                                                                bool ascii)
{
    if (!query.allowsSubsequence())
        return std::nullopt;
    const auto span = subsequenceSpan(query, t, ascii);
    if (!span)
        return std::nullopt;
    return FieldMatch{subsequenceScore(query, span->characters, weight), {span->range}};
}

std::optional<FuzzySearch::FieldMatch> FuzzySearch::scoreField(QStringView loweredQuery, QStringView text,
                                                               qint64 weight)
{
    const Query query(loweredQuery.toString());
    return scoreLowered(query, lowercased(text), weight);
}

// ---- ASCII text, one byte per unit ----

namespace {

// The middle of a short needle is compared in place: most candidates differ
// in its first byte.
inline bool sameBytes(const char *a, const char *b, size_t n)
{
    if (n > 8)
        return std::memcmp(a, b, n) == 0;
    for (size_t k = 0; k < n; ++k)
        if (a[k] != b[k])
            return false;
    return true;
}

qsizetype findBytes(QByteArrayView text, QByteArrayView needle, qsizetype from)
{
    const qsizetype n = text.size();
    const qsizetype m = needle.size();
    if (m == 0)
        return from <= n ? from : -1;
    if (m > n - from)
        return -1;
    const char *h = text.data();
    const char *p = needle.data();
    if (m == 1) {
        const void *at = std::memchr(h + from, p[0], size_t(n - from));
        return at ? static_cast<const char *>(at) - h : -1;
    }
    const qsizetype lastStart = n - m;
    const size_t middle = size_t(m - 2);
    qsizetype i = from;
#if defined(__SSE2__)
    // As find(): candidates are where the first and the last byte fit.
    const __m128i first = _mm_set1_epi8(p[0]);
    const __m128i last = _mm_set1_epi8(p[m - 1]);
    for (; i + 16 <= lastStart + 1; i += 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i *>(h + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i *>(h + i + m - 1));
        unsigned mask = unsigned(_mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(a, first), _mm_cmpeq_epi8(b, last))));
        while (mask) {
            const int bit = std::countr_zero(mask);
            if (sameBytes(h + i + bit + 1, p + 1, middle))
                return i + bit;
            mask &= mask - 1;
        }
    }
#endif
    for (; i <= lastStart; ++i)
        if (h[i] == p[0] && h[i + m - 1] == p[m - 1] && sameBytes(h + i + 1, p + 1, middle))
            return i;
    return -1;
}

// Non-overlapping occurrences of `needle` at or after `from`.
qsizetype countBytes(QByteArrayView text, QByteArrayView needle, qsizetype from)
{
    const qsizetype m = needle.size();
    if (m == 0)
        return 0;
    if (m > 1) {
        qsizetype count = 0;
        for (qsizetype i = from; (i = findBytes(text, needle, i)) >= 0; i += m)
            ++count;
        return count;
    }
    const char c = needle.front();
    const char *h = text.data();
    const qsizetype n = text.size();
    qsizetype i = from;
    qsizetype count = 0;
#if defined(__SSE2__)
    // Each equal byte subtracts -1 from a byte counter; the counters are
    // summed before any can overflow.
    const __m128i wanted = _mm_set1_epi8(c);
    const __m128i zero = _mm_setzero_si128();
    while (i + 16 <= n) {
        __m128i counters = zero;
        for (int round = 0; round < 255 && i + 16 <= n; ++round, i += 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(h + i));
            counters = _mm_sub_epi8(counters, _mm_cmpeq_epi8(v, wanted));
        }
        const __m128i sums = _mm_sad_epu8(counters, zero);
        count += _mm_cvtsi128_si32(sums) + _mm_extract_epi16(sums, 4);
    }
#endif
    for (; i < n; ++i)
        count += h[i] == c;
    return count;
}

bool isAsciiLetterOrDigit(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// The subsequence rule over ASCII text, walked as subsequenceSpan() walks it.
qint64 asciiSubsequence(const FuzzySearch::Query &query, QByteArrayView t, qint64 weight, Utf16Range *span)
{
    const QByteArrayView q = query.asciiUnits();
    const qsizetype n = q.size();
    if (!query.allowsSubsequence() || n == 0 || t.isEmpty())
        return -1;
    const qsizetype maxSpan = 3 * n;
    const qsizetype first = findBytes(t, q.first(1), 0);
    if (first < 0)
        return -1;
    qsizetype matched = 1;
    qsizetype pairs = 0;
    qsizetype i = first;
    while (matched < n) {
        ++i;
        if (i >= t.size())
            return -1;
        if (t[i] == '\n' && t[i - 1] == '\r' && i - 1 > first)
            ++pairs;
        if (i - first + 1 - pairs > maxSpan)
            return -1;
        if (t[i] == q[matched])
            ++matched;
    }
    *span = {first, i - first + 1};
    return subsequenceScore(query, i - first + 1 - pairs, weight);
}

} // namespace

namespace {
// Every non-overlapping occurrence from `from` on, as ranges.
void appendByteOccurrences(QByteArrayView t, QByteArrayView needle, qsizetype from, QList<Utf16Range> *out)
{
    for (qsizetype i = from; (i = findBytes(t, needle, i)) >= 0; i += needle.size())
        out->append({i, needle.size()});
}
} // namespace

qint64 FuzzySearch::scoreAscii(const Query &query, QByteArrayView t, qint64 weight, QList<Utf16Range> *ranges)
{
    auto lastRule = [&]() -> qint64 {
        Utf16Range span;
        const qint64 score = asciiSubsequence(query, t, weight, &span);
        if (score >= 0 && ranges)
            ranges->append(span);
        return score;
    };
    switch (query.asciiTextMatch()) {
    case Query::AsciiTextMatch::none:
        return -1;
    case Query::AsciiTextMatch::subsequenceOnly:
        return lastRule();
    case Query::AsciiTextMatch::asUtf16: {
        thread_local QString wide;
        wide = QString::fromLatin1(t);
        const auto match = scoreLowered(query, wide, weight, true, ranges != nullptr);
        if (!match)
            return -1;
        if (ranges)
            ranges->append(match->ranges);
        return match->score;
    }
    case Query::AsciiTextMatch::allRules:
        break;
    }
    const QByteArrayView q = query.latin1();
    if (q.isEmpty() || t.isEmpty())
        return -1;
    if (t.size() >= q.size() && std::memcmp(t.data(), q.data(), size_t(q.size())) == 0) {
        if (ranges)
            ranges->append({0, t.size() == q.size() ? t.size() : q.size()});
        return weight * (t.size() == q.size() ? 100 : 80);
    }

    const QList<QByteArrayView> &words = query.latin1Words();
    qsizetype queryFrom = 0;
    if (!words.isEmpty()) {
        const qsizetype firstWord = findBytes(t, words.front(), 0);
        if (firstWord < 0)
            return lastRule();
        queryFrom = std::max<qsizetype>(0, firstWord - query.firstWordOffset());
    }
    if (t.size() >= q.size()) {
        const qsizetype first = findBytes(t, q, queryFrom);
        if (first >= 0) {
            // The character before is one unit, or the LF of a CR LF: either
            // way a letter or digit only when that unit is one.
            const bool wordStart = first == 0 || !isAsciiLetterOrDigit(t[first - 1]);
            qsizetype count = 0;
            if (ranges) {
                const qsizetype before = ranges->size();
                appendByteOccurrences(t, q, first, ranges);
                count = ranges->size() - before;
            } else {
                count = countBytes(t, q, first);
            }
            return weight * (wordStart ? 70 : 50) + weight * count;
        }
    }
    if (!words.isEmpty()) {
        for (qsizetype i = 1; i < words.size(); ++i)
            if (findBytes(t, words[i], 0) < 0)
                return lastRule();
        if (ranges)
            for (QByteArrayView w : words)
                appendByteOccurrences(t, w, 0, ranges);
        return weight * 30;
    }
    return lastRule();
}
