#include "DetectorSupport.h"

#include "Regex.h"

#include <unicode/brkiter.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <cmath>
#include <memory>

namespace {

icu::BreakIterator *characterIterator()
{
    thread_local std::unique_ptr<icu::BreakIterator> it = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> b(
            icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
        return U_FAILURE(status) ? nullptr : std::move(b);
    }();
    return it.get();
}

} // namespace

std::optional<QList<qsizetype>> DetectorSupport::boundariesAtMost(QStringView s, qsizetype max)
{
    QList<qsizetype> out;
    bool simple = true;
    for (QChar c : s) {
        if (c.unicode() >= 0x80 || c.unicode() == u'\r') {
            simple = false;
            break;
        }
    }
    icu::BreakIterator *it = simple ? nullptr : characterIterator();
    if (!it) {
        if (s.size() > max)
            return std::nullopt;
        out.reserve(s.size() + 1);
        for (qsizetype i = 0; i <= s.size(); ++i)
            out.append(i);
        return out;
    }
    const icu::UnicodeString text(false, reinterpret_cast<const char16_t *>(s.utf16()), int32_t(s.size()));
    it->setText(text);
    bool tooLong = false;
    for (int32_t p = it->first(); p != icu::BreakIterator::DONE && p < s.size(); p = it->next()) {
        if (out.size() == max) {
            tooLong = true;
            break;
        }
        out.append(p);
    }
    it->setText(icu::UnicodeString());
    if (tooLong)
        return std::nullopt;
    out.append(s.size());
    return out;
}

qsizetype DetectorSupport::characterCountUpTo(QStringView s, qsizetype max)
{
    const auto bounds = boundariesAtMost(s, max);
    return bounds ? bounds->size() - 1 : max + 1;
}

char32_t DetectorSupport::firstScalar(QStringView character)
{
    if (character.isEmpty())
        return 0;
    if (character.size() > 1 && character[0].isHighSurrogate() && character[1].isLowSurrogate())
        return QChar::surrogateToUcs4(character[0], character[1]);
    return character[0].unicode();
}

bool DetectorSupport::isNumber(QStringView character)
{
    if (character.isEmpty())
        return false;
    return u_getIntPropertyValue(UChar32(firstScalar(character)), UCHAR_NUMERIC_TYPE) != U_NT_NONE;
}

std::optional<int> DetectorSupport::wholeNumberValue(QStringView character)
{
    const char32_t c = firstScalar(character);
    if (character.isEmpty() || character.size() != (c > 0xFFFF ? 2 : 1))
        return std::nullopt;
    const double v = u_getNumericValue(UChar32(c));
    if (v == U_NO_NUMERIC_VALUE || v < 0 || v != std::floor(v) || v > 1e9)
        return std::nullopt;
    return int(v);
}

bool DetectorSupport::isLetter(QStringView character)
{
    return !character.isEmpty() && u_isalpha(UChar32(firstScalar(character)));
}

bool DetectorSupport::containsWhitespace(QStringView s)
{
    for (QChar c : s)
        if (Text::isWhitespaceOrNewline(c.unicode()))
            return true;
    return false;
}

bool DetectorSupport::search(const std::shared_ptr<const Regex> &regex, QStringView text, bool *timedOut)
{
    if (timedOut)
        *timedOut = false;
    if (!regex)
        return false;
    Regex::Outcome outcome = Regex::Outcome::NoMatch;
    const bool found = regex->hasMatch(text, kPatternWorkLimit, &outcome);
    if (timedOut)
        *timedOut = outcome == Regex::Outcome::TimedOut;
    return found;
}

std::optional<qint64> DetectorSupport::parseInteger(QStringView s)
{
    qsizetype i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) {
        negative = s[i] == u'-';
        ++i;
    }
    if (i == s.size())
        return std::nullopt;
    qint64 v = 0;
    for (; i < s.size(); ++i) {
        const char16_t c = s[i].unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        if (v > (std::numeric_limits<qint64>::max() - (c - u'0')) / 10)
            return std::nullopt;
        v = v * 10 + (c - u'0');
    }
    return negative ? -v : v;
}
