#include "Text.h"

#include <QStringDecoder>

#include <unicode/brkiter.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <memory>

namespace {

std::unique_ptr<icu::BreakIterator> makeCharacterIterator()
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> it(icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    if (U_FAILURE(status))
        return nullptr;
    return it;
}

icu::BreakIterator *characterIterator()
{
    thread_local std::unique_ptr<icu::BreakIterator> it = makeCharacterIterator();
    return it.get();
}

// Calls f(start) for every character start, then returns the length.
template <typename F>
void forEachBoundary(QStringView s, F &&f)
{
    if (s.isEmpty())
        return;
    // ASCII text without CR needs no break iterator: every unit is a character.
    bool simple = true;
    for (QChar c : s) {
        if (c.unicode() >= 0x80 || c.unicode() == u'\r') {
            simple = false;
            break;
        }
    }
    if (simple) {
        for (qsizetype i = 0; i < s.size(); ++i)
            if (!f(i))
                return;
        return;
    }
    icu::BreakIterator *it = characterIterator();
    const icu::UnicodeString text(false, reinterpret_cast<const char16_t *>(s.utf16()), int32_t(s.size()));
    if (!it) {
        for (qsizetype i = 0; i < s.size(); ++i)
            if (!f(i))
                return;
        return;
    }
    it->setText(text);
    for (int32_t p = it->first(); p != icu::BreakIterator::DONE && p < s.size(); p = it->next())
        if (!f(p))
            break;
    // Leave no dangling alias behind.
    it->setText(icu::UnicodeString());
}

} // namespace

bool Text::isNewline(char16_t c)
{
    return (c >= 0x0A && c <= 0x0D) || c == 0x85 || c == 0x2028 || c == 0x2029;
}

bool Text::isWhitespace(char16_t c)
{
    return c == u'\t' || u_charType(c) == U_SPACE_SEPARATOR;
}

bool Text::isWhitespaceOrNewline(char16_t c)
{
    if (c == u'\t' || isNewline(c))
        return true;
    const int8_t type = u_charType(c);
    return type == U_SPACE_SEPARATOR || type == U_LINE_SEPARATOR || type == U_PARAGRAPH_SEPARATOR;
}

namespace {
template <typename Pred>
QString trimBy(QStringView s, Pred pred)
{
    qsizetype b = 0, e = s.size();
    while (b < e && pred(s[b].unicode()))
        ++b;
    while (e > b && pred(s[e - 1].unicode()))
        --e;
    return s.mid(b, e - b).toString();
}
} // namespace

QString Text::trimmed(QStringView s) { return trimBy(s, isWhitespaceOrNewline); }

QString Text::trimmedWhitespace(QStringView s) { return trimBy(s, isWhitespace); }

qsizetype Text::lineBreakLength(QStringView s, qsizetype i)
{
    if (i < 0 || i >= s.size() || !isNewline(s[i].unicode()))
        return 0;
    return s[i] == u'\r' && i + 1 < s.size() && s[i + 1] == u'\n' ? 2 : 1;
}

qsizetype Text::lineCount(QStringView s)
{
    qsizetype lines = 1;
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (const qsizetype n = lineBreakLength(s, i)) {
            ++lines;
            i += n - 1;
        }
    }
    return lines;
}

QList<QStringView> Text::lineViews(QStringView s)
{
    QList<QStringView> lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (const qsizetype n = lineBreakLength(s, i)) {
            lines.append(s.mid(start, i - start));
            i += n - 1;
            start = i + 1;
        }
    }
    lines.append(s.mid(start));
    return lines;
}

QStringList Text::splitLines(QStringView s)
{
    QStringList lines;
    for (QStringView line : lineViews(s))
        lines.append(line.toString());
    return lines;
}

qsizetype Text::characterCount(QStringView s)
{
    qsizetype n = 0;
    forEachBoundary(s, [&](qsizetype) {
        ++n;
        return true;
    });
    return n;
}

QList<qsizetype> Text::characterBoundaries(QStringView s)
{
    QList<qsizetype> out;
    forEachBoundary(s, [&](qsizetype p) {
        out.append(p);
        return true;
    });
    out.append(s.size());
    return out;
}

qsizetype Text::characterStartAtOrBefore(QStringView s, qsizetype pos)
{
    if (pos <= 0)
        return 0;
    if (pos >= s.size())
        return s.size();
    // Between two ASCII characters there is always a break, but in CR LF.
    const char16_t before = s[pos - 1].unicode();
    const char16_t at = s[pos].unicode();
    if (before < 0x80 && at < 0x80 && !(before == u'\r' && at == u'\n'))
        return pos;
    // No character starts inside a surrogate pair.
    if (QChar::isLowSurrogate(at) && QChar::isHighSurrogate(before))
        --pos;
    icu::BreakIterator *it = characterIterator();
    if (!it)
        return pos;
    const icu::UnicodeString text(false, reinterpret_cast<const char16_t *>(s.utf16()), int32_t(s.size()));
    it->setText(text);
    const int32_t start = it->isBoundary(int32_t(pos)) ? int32_t(pos) : it->preceding(int32_t(pos));
    it->setText(icu::UnicodeString());
    return start == icu::BreakIterator::DONE ? 0 : start;
}

QString Text::characterPrefix(QStringView s, qsizetype n)
{
    if (n <= 0)
        return {};
    qsizetype count = 0;
    qsizetype cut = s.size();
    forEachBoundary(s, [&](qsizetype p) {
        if (count == n) {
            cut = p;
            return false;
        }
        ++count;
        return true;
    });
    return s.left(cut).toString();
}

QString Text::characterSuffix(QStringView s, qsizetype n)
{
    if (n <= 0)
        return {};
    const QList<qsizetype> b = characterBoundaries(s);
    const qsizetype chars = b.size() - 1;
    if (n >= chars)
        return s.toString();
    return s.mid(b[chars - n]).toString();
}

QStringList Text::characters(QStringView s)
{
    const QList<qsizetype> b = characterBoundaries(s);
    QStringList out;
    out.reserve(b.size() - 1);
    for (qsizetype i = 0; i + 1 < b.size(); ++i)
        out.append(s.mid(b[i], b[i + 1] - b[i]).toString());
    return out;
}

namespace {

// Stateless; a leading byte-order mark stays in the text.
QStringDecoder utf8Decoder()
{
    return QStringDecoder(QStringDecoder::Utf8,
                          QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
}

} // namespace

std::optional<QString> Text::decodeUtf8(const QByteArray &bytes)
{
    QStringDecoder decoder = utf8Decoder();
    QString out = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return out;
}

QString Text::fromUtf8(QByteArrayView bytes)
{
    QStringDecoder decoder = utf8Decoder();
    return decoder.decode(bytes);
}

std::optional<QString> Text::decodeUtf8Prefix(const QByteArray &bytes, qsizetype maxBytes)
{
    if (maxBytes <= 0)
        return QString();
    if (bytes.size() <= maxBytes)
        return decodeUtf8(bytes);
    qsizetype cut = maxBytes;
    // Step back over continuation bytes so the cut falls between characters.
    while (cut > 0 && (uchar(bytes[cut]) & 0xC0) == 0x80)
        --cut;
    return decodeUtf8(bytes.left(cut));
}

QByteArray Text::withoutCutUtf8End(const QByteArray &bytes)
{
    // The last lead byte among the last four, and how long its sequence is.
    for (qsizetype i = bytes.size() - 1; i >= 0 && i >= bytes.size() - 4; --i) {
        const uchar b = uchar(bytes[i]);
        if ((b & 0xC0) == 0x80)
            continue;
        const qsizetype length = b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 1;
        return i + length > bytes.size() ? bytes.left(i) : bytes;
    }
    return bytes;
}

QStringView Text::withoutByteOrderMark(QStringView s)
{
    return s.startsWith(QChar(0xFEFF)) ? s.mid(1) : s;
}

int Text::hexDigitValue(char32_t c)
{
    if (c >= U'0' && c <= U'9')
        return int(c - U'0');
    if (c >= U'a' && c <= U'f')
        return int(c - U'a' + 10);
    if (c >= U'A' && c <= U'F')
        return int(c - U'A' + 10);
    return -1;
}

qsizetype Text::utf8Length(QStringView s)
{
    qsizetype n = 0;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const char16_t c = s[i].unicode();
        if (c < 0x80)
            n += 1;
        else if (c < 0x800)
            n += 2;
        else if (QChar::isHighSurrogate(c) && i + 1 < s.size() && QChar::isLowSurrogate(s[i + 1].unicode())) {
            n += 4;
            ++i;
        } else
            n += 3;
    }
    return n;
}
