#include "DetectorSupport.h"

#include "CharacterScan.h"

#include <unicode/uchar.h>

#include <cmath>

std::optional<QList<qsizetype>> DetectorSupport::boundariesAtMost(QStringView s, qsizetype max)
{
    QList<qsizetype> out;
    if (CharacterScan::isSimple(s)) {
        // One unit per character: nothing to walk.
        if (s.size() > max)
            return std::nullopt;
        out.reserve(s.size() + 1);
        for (qsizetype i = 0; i <= s.size(); ++i)
            out.append(i);
        return out;
    }
    out.reserve(std::min(s.size(), max) + 1);
    CharacterScan::CharacterCursor cursor(s);
    qsizetype start = 0, end = 0;
    while (cursor.next(start, end)) {
        if (out.size() == max)
            return std::nullopt;
        out.append(start);
    }
    out.append(s.size());
    return out;
}

QList<qsizetype> DetectorSupport::boundaries(QStringView s)
{
    // A text has no more characters than UTF-16 units.
    return *boundariesAtMost(s, s.size());
}

qsizetype DetectorSupport::characterCountUpTo(QStringView s, qsizetype max)
{
    // One unit per character: nothing to walk.
    if (CharacterScan::isSimple(s))
        return std::min(s.size(), max + 1);
    CharacterScan::CharacterCursor cursor(s);
    qsizetype count = 0, start = 0, end = 0;
    while (count <= max && cursor.next(start, end))
        ++count;
    return count;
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

QStringList DetectorSupport::numberCharacters(QStringView s, const QList<qsizetype> &bounds)
{
    QStringList out;
    forEachCharacter(s, bounds, [&](QStringView c) {
        if (isNumber(c))
            out.append(c.toString());
    });
    return out;
}

bool DetectorSupport::containsWhitespace(QStringView s)
{
    for (QChar c : s)
        if (Text::isWhitespaceOrNewline(c.unicode()))
            return true;
    return false;
}

namespace {

void noteUnfinished(Regex::Outcome outcome, bool *unfinished)
{
    if (unfinished && Regex::isUnfinished(outcome))
        *unfinished = true;
}

} // namespace

bool DetectorSupport::search(const std::shared_ptr<const Regex> &regex, QStringView text, bool *unfinished)
{
    return firstMatch(regex, text, unfinished).has_value();
}

std::optional<Regex::Match> DetectorSupport::firstMatch(const std::shared_ptr<const Regex> &regex, QStringView text,
                                                        bool *unfinished)
{
    if (!regex)
        return std::nullopt;
    Regex::Outcome outcome = Regex::Outcome::NoMatch;
    auto match = regex->firstMatch(text, 0, kPatternWorkLimit, &outcome);
    noteUnfinished(outcome, unfinished);
    return match;
}

QList<Regex::Match> DetectorSupport::allMatches(const std::shared_ptr<const Regex> &regex, QStringView text,
                                                bool *unfinished)
{
    if (!regex)
        return {};
    Regex::Outcome outcome = Regex::Outcome::NoMatch;
    QList<Regex::Match> matches = regex->allMatches(text, kPatternWorkLimit, &outcome);
    noteUnfinished(outcome, unfinished);
    return matches;
}

QStringView DetectorSupport::withoutTrailingPunctuation(QStringView link, QStringView punctuation)
{
    while (!link.isEmpty()) {
        const QChar last = link.back();
        const QChar open = last == u')' ? u'(' : last == u']' ? u'[' : last == u'}' ? u'{' : QChar();
        if (open.isNull() ? !punctuation.contains(last) : link.count(open) >= link.count(last))
            break;
        link.chop(1);
    }
    return link;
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
