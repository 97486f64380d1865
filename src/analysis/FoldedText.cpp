#include "FoldedText.h"

#include "platform/base/Text.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <cstring>
#include <vector>

#include <sys/mman.h>

using namespace FuzzySearch;

namespace {

// Lower-cases bytes that are all ASCII into `out`; false when one is not.
bool foldAscii(QByteArrayView bytes, QByteArray &out)
{
    const qsizetype n = bytes.size();
    out.resize(n);
    const auto *s = reinterpret_cast<const uchar *>(bytes.data());
    auto *d = reinterpret_cast<uchar *>(out.data());
    qsizetype i = 0;
#if defined(__SSE2__)
    const __m128i beforeA = _mm_set1_epi8('A' - 1);
    const __m128i afterZ = _mm_set1_epi8('Z' + 1);
    const __m128i caseBit = _mm_set1_epi8(0x20);
    for (; i + 16 <= n; i += 16) {
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(s + i));
        if (_mm_movemask_epi8(v) != 0)
            return false;
        const __m128i upper = _mm_and_si128(_mm_cmpgt_epi8(v, beforeA), _mm_cmplt_epi8(v, afterZ));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(d + i), _mm_or_si128(v, _mm_and_si128(upper, caseBit)));
    }
#endif
    for (; i < n; ++i) {
        const uchar c = s[i];
        if (c >= 0x80)
            return false;
        d[i] = uchar(c - 'A') < 26 ? uchar(c | 0x20) : c;
    }
    return true;
}

bool isAllAscii(QStringView s)
{
    for (QChar c : s)
        if (c.unicode() >= 0x80)
            return false;
    return true;
}

} // namespace

qsizetype FoldedView::indexOf(FoldedView other) const
{
    if (other.m_ascii != m_ascii) {
        // Only an ASCII part can be found in UTF-16 text (and never the other way).
        if (m_ascii)
            return -1;
        return FuzzySearch::find(utf16(), other.toString());
    }
    if (m_ascii)
        return ascii().indexOf(other.ascii());
    return FuzzySearch::find(utf16(), other.utf16());
}

bool FoldedView::operator==(FoldedView other) const
{
    if (m_units != other.m_units)
        return false;
    if (m_ascii == other.m_ascii)
        return std::memcmp(m_data, other.m_data, size_t(m_units) * (m_ascii ? 1 : 2)) == 0;
    // Folding keeps ASCII text in bytes, so a UTF-16 text has a unit outside ASCII.
    return false;
}

std::optional<FieldMatch> FoldedView::match(const Query &query, qint64 weight) const
{
    if (m_ascii) {
        FieldMatch match;
        match.score = scoreAscii(query, ascii(), weight, &match.ranges);
        if (match.score < 0)
            return std::nullopt;
        return match;
    }
    return scoreLowered(query, utf16(), weight, false);
}

qsizetype FoldedView::appendOccurrences(const Query &query, QList<Utf16Range> *out) const
{
    if (!m_ascii)
        return FuzzySearch::appendOccurrences(utf16(), query.text(), out);
    // A query with a unit outside ASCII occurs in no ASCII text.
    if (query.asciiTextMatch() != Query::AsciiTextMatch::allRules && !query.isAscii())
        return 0;
    thread_local QByteArray needle;
    needle = query.isAscii() ? query.text().toLatin1() : QByteArray();
    if (needle.isEmpty())
        return 0;
    thread_local std::vector<qsizetype> found;
    found.clear();
    const QByteArrayView t = ascii();
    for (qsizetype i = 0; (i = t.indexOf(needle, i)) >= 0; i += needle.size())
        found.push_back(i);
    out->reserve(out->size() + qsizetype(found.size()));
    for (qsizetype at : found)
        out->append({at, needle.size()});
    return qsizetype(found.size());
}

FoldedText FoldedText::fromText(QStringView text)
{
    FoldedText folded;
    QString lowered;
    // Lower-casing may also turn a text into ASCII (the Kelvin sign).
    if (lowercase(text, lowered) || isAllAscii(lowered)) {
        folded.m_data = lowered.toLatin1();
        return folded;
    }
    folded.m_ascii = false;
    folded.m_data = QByteArray(reinterpret_cast<const char *>(lowered.constData()), lowered.size() * 2);
    return folded;
}

std::optional<FoldedText> FoldedText::fromUtf8(QByteArrayView bytes)
{
    FoldedText folded;
    if (foldAscii(bytes, folded.m_data))
        return folded;
    const auto text = Text::decodeUtf8(QByteArray::fromRawData(bytes.data(), bytes.size()));
    if (!text)
        return std::nullopt;
    return fromText(*text);
}

std::optional<FoldedText> FoldedText::fromAscii(QByteArrayView bytes)
{
    FoldedText folded;
    if (!foldAscii(bytes, folded.m_data))
        return std::nullopt;
    return folded;
}

// ---- TextArena ----

namespace {

// A block of blockBytes, aligned to its size so that it can be one huge page.
std::shared_ptr<void> mapBlock(char **base)
{
    constexpr size_t size = size_t(TextArena::blockBytes);
    void *mapped = mmap(nullptr, size * 2, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        return nullptr;
    auto *start = static_cast<char *>(mapped);
    auto *aligned = reinterpret_cast<char *>((reinterpret_cast<quintptr>(start) + size - 1) & ~quintptr(size - 1));
    if (aligned > start)
        munmap(start, size_t(aligned - start));
    if (aligned + size < start + size * 2)
        munmap(aligned + size, size_t(start + size * 2 - (aligned + size)));
#ifdef MADV_HUGEPAGE
    madvise(aligned, size, MADV_HUGEPAGE);  // a hint: fine when refused
#endif
    *base = aligned;
    return std::shared_ptr<void>(aligned, [](void *p) { munmap(p, size); });
}

} // namespace

TextArena::Span TextArena::allocate(qsizetype bytes)
{
    if (bytes <= 0 || bytes > largestText)
        return {};
    // Texts start on 8 bytes, which the scorers read fastest.
    const qsizetype rounded = (bytes + 7) & ~qsizetype(7);
    QMutexLocker lock(&m_mutex);
    if (!m_block || m_used + rounded > blockBytes) {
        char *base = nullptr;
        std::shared_ptr<void> block = mapBlock(&base);
        if (!block)
            return {};
        m_block = std::move(block);
        m_base = base;
        m_used = 0;
        ++m_blocks;
    }
    Span span{m_base + m_used, m_block};
    m_used += rounded;
    return span;
}

qsizetype TextArena::blockCount() const
{
    QMutexLocker lock(&m_mutex);
    return m_blocks;
}

void FoldedText::moveInto(TextArena &arena)
{
    if (m_block || m_data.isEmpty())
        return;
    TextArena::Span span = arena.allocate(m_data.size());
    if (!span.data)
        return;
    std::memcpy(span.data, m_data.constData(), size_t(m_data.size()));
    m_data = QByteArray::fromRawData(span.data, m_data.size());
    m_block = std::move(span.block);
}
