#include "Regex.h"

#include <QHash>
#include <QMutex>
#include <QSet>

#include <algorithm>

#include <unicode/regex.h>
#include <unicode/unistr.h>
#include <unicode/utypes.h>

namespace {

uint32_t icuFlags(Regex::Options o)
{
    uint32_t f = 0;
    if (o & Regex::CaseInsensitive)
        f |= UREGEX_CASE_INSENSITIVE;
    if (o & Regex::AnchorsMatchLines)
        f |= UREGEX_MULTILINE;
    if (o & Regex::DotMatchesLineSeparators)
        f |= UREGEX_DOTALL;
    if (o & Regex::AllowCommentsAndWhitespace)
        f |= UREGEX_COMMENTS;
    if (o & Regex::IgnoreMetacharacters)
        f |= UREGEX_LITERAL;
    if (o & Regex::UseUnicodeWordBoundaries)
        f |= UREGEX_UWORD;
    if (o & Regex::UseUnixLineSeparators)
        f |= UREGEX_UNIX_LINES;
    return f;
}

icu::UnicodeString alias(QStringView s)
{
    return icu::UnicodeString(false, reinterpret_cast<const char16_t *>(s.utf16()), int32_t(s.size()));
}

QString fromIcu(const icu::UnicodeString &s)
{
    return QString(reinterpret_cast<const QChar *>(s.getBuffer()), s.length());
}

struct CacheKey {
    QString pattern;
    int options;
    bool operator==(const CacheKey &) const = default;
};
size_t qHash(const CacheKey &k, size_t seed = 0) { return qHashMulti(seed, k.pattern, k.options); }

struct Cache {
    QMutex mutex;
    QHash<CacheKey, std::shared_ptr<const Regex>> compiled;
    QSet<CacheKey> failed;
};
Cache &cache()
{
    static Cache c;
    return c;
}

// The backtracking stack a search may use: ICU's default of 8 MB is spent
// after about 350,000 steps of a counted loop such as "[A-Za-z0-9_-]{10,}", so
// it grows with the text (a clip holds up to 500,000 units), to a bound.
constexpr qint64 kStackBytesPerUnit = 64;
constexpr qint64 kMinStackBytes = 8 * 1000 * 1000;
constexpr qint64 kMaxStackBytes = 64 * 1000 * 1000;

// A matcher over `text`, with the time and stack limits set; nothing when ICU
// refuses.
std::unique_ptr<icu::RegexMatcher> makeMatcher(icu::RegexPattern *pattern, const icu::UnicodeString &text,
                                               int timeLimit)
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexMatcher> m(pattern->matcher(text, status));
    if (U_FAILURE(status))
        return nullptr;
    const qint64 stack = std::clamp(qint64(text.length()) * kStackBytesPerUnit, kMinStackBytes, kMaxStackBytes);
    m->setStackLimit(int32_t(stack), status);
    if (timeLimit > 0)
        m->setTimeLimit(timeLimit, status);
    if (U_FAILURE(status))
        return nullptr;
    return m;
}

// What a failed status means for the caller.
Regex::Outcome failure(UErrorCode status)
{
    return status == U_REGEX_TIME_OUT ? Regex::Outcome::TimedOut : Regex::Outcome::Failed;
}

Regex::Match currentMatch(icu::RegexMatcher &m)
{
    Regex::Match match;
    UErrorCode status = U_ZERO_ERROR;
    const int32_t groups = m.groupCount();
    match.groups.reserve(groups + 1);
    for (int32_t g = 0; g <= groups; ++g) {
        status = U_ZERO_ERROR;
        const int32_t s = m.start(g, status);
        const int32_t e = m.end(g, status);
        if (U_FAILURE(status) || s < 0)
            match.groups.append({-1, 0});
        else
            match.groups.append({s, e - s});
    }
    return match;
}

void setOutcome(Regex::Outcome *out, Regex::Outcome v)
{
    if (out)
        *out = v;
}

} // namespace

QString Regex::Match::captured(QStringView text, int group) const
{
    const Utf16Range r = groups.value(group, {-1, 0});
    if (r.location < 0)
        return {};
    return text.mid(r.location, r.length).toString();
}

Regex::Regex(QString pattern, Options options, icu::RegexPattern *compiled)
    : m_pattern(std::move(pattern)), m_options(options), m_compiled(compiled)
{
}

Regex::~Regex() { delete m_compiled; }

std::shared_ptr<const Regex> Regex::compile(const QString &pattern, Options options, QString *error)
{
    UErrorCode status = U_ZERO_ERROR;
    UParseError parseError{};
    icu::RegexPattern *p = icu::RegexPattern::compile(alias(pattern), icuFlags(options), parseError, status);
    if (U_FAILURE(status)) {
        delete p;
        if (error)
            *error = QString::fromLatin1(u_errorName(status));
        return nullptr;
    }
    return std::shared_ptr<const Regex>(new Regex(pattern, options, p));
}

std::shared_ptr<const Regex> Regex::cached(const QString &pattern, Options options)
{
    Cache &c = cache();
    const CacheKey key{pattern, int(options)};
    {
        QMutexLocker lock(&c.mutex);
        if (auto it = c.compiled.constFind(key); it != c.compiled.cend())
            return *it;
        if (c.failed.contains(key))
            return nullptr;
    }
    auto compiled = compile(pattern, options);
    QMutexLocker lock(&c.mutex);
    if (!compiled) {
        c.failed.insert(key);
        return nullptr;
    }
    return *c.compiled.insert(key, compiled);
}

QString Regex::escapedPattern(QStringView text)
{
    static const QString special = QStringLiteral("\\^$.|?*+()[]{}");
    QString out;
    out.reserve(text.size() * 2);
    for (QChar c : text) {
        if (special.contains(c))
            out.append(u'\\');
        out.append(c);
    }
    return out;
}

int Regex::groupCount() const
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::UnicodeString empty;
    std::unique_ptr<icu::RegexMatcher> m(m_compiled->matcher(empty, status));
    return U_FAILURE(status) ? 0 : m->groupCount();
}

std::optional<Regex::Match> Regex::firstMatch(QStringView text, qsizetype from, int timeLimit,
                                              Outcome *outcome) const
{
    setOutcome(outcome, Outcome::NoMatch);
    if (from < 0 || from > text.size())
        return std::nullopt;
    const icu::UnicodeString input = alias(text);
    auto m = makeMatcher(m_compiled, input, timeLimit);
    if (!m) {
        setOutcome(outcome, Outcome::Failed);
        return std::nullopt;
    }
    UErrorCode status = U_ZERO_ERROR;
    const bool found = m->find(int64_t(from), status);
    if (U_FAILURE(status)) {
        setOutcome(outcome, failure(status));
        return std::nullopt;
    }
    if (!found)
        return std::nullopt;
    setOutcome(outcome, Outcome::Matched);
    return currentMatch(*m);
}

bool Regex::hasMatch(QStringView text, int timeLimit, Outcome *outcome) const
{
    return firstMatch(text, 0, timeLimit, outcome).has_value();
}

bool Regex::matchesEntirely(QStringView text, int timeLimit, Outcome *outcome) const
{
    setOutcome(outcome, Outcome::NoMatch);
    const icu::UnicodeString input = alias(text);
    auto m = makeMatcher(m_compiled, input, timeLimit);
    if (!m) {
        setOutcome(outcome, Outcome::Failed);
        return false;
    }
    UErrorCode status = U_ZERO_ERROR;
    const bool found = m->matches(status);
    if (U_FAILURE(status)) {
        setOutcome(outcome, failure(status));
        return false;
    }
    if (!found)
        return false;
    setOutcome(outcome, Outcome::Matched);
    return true;
}

QList<Regex::Match> Regex::allMatches(QStringView text, int timeLimit, Outcome *outcome) const
{
    setOutcome(outcome, Outcome::NoMatch);
    QList<Match> out;
    const icu::UnicodeString input = alias(text);
    auto m = makeMatcher(m_compiled, input, timeLimit);
    if (!m) {
        setOutcome(outcome, Outcome::Failed);
        return out;
    }
    UErrorCode status = U_ZERO_ERROR;
    while (m->find(status) && U_SUCCESS(status))
        out.append(currentMatch(*m));
    if (U_FAILURE(status)) {
        // A partial list would read as "no more matches".
        setOutcome(outcome, failure(status));
        return {};
    }
    if (!out.isEmpty())
        setOutcome(outcome, Outcome::Matched);
    return out;
}

QString Regex::replaceAll(QStringView text, const QString &replacement, int timeLimit, Outcome *outcome) const
{
    setOutcome(outcome, Outcome::NoMatch);
    const icu::UnicodeString input = alias(text);
    auto m = makeMatcher(m_compiled, input, timeLimit);
    if (!m) {
        setOutcome(outcome, Outcome::Failed);
        return text.toString();
    }
    const icu::UnicodeString replacementText = alias(replacement);
    icu::UnicodeString result;
    UErrorCode status = U_ZERO_ERROR;
    bool any = false;
    while (m->find(status) && U_SUCCESS(status)) {
        any = true;
        m->appendReplacement(result, replacementText, status);
    }
    if (U_FAILURE(status)) {
        setOutcome(outcome, failure(status));
        return text.toString();
    }
    m->appendTail(result);
    if (any)
        setOutcome(outcome, Outcome::Matched);
    return fromIcu(result);
}
