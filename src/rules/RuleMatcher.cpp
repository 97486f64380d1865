#include "RuleMatcher.h"

#include "analysis/ContentDetector.h"
#include "store/Formatters.h"
#include "platform/base/Regex.h"
#include "platform/base/Text.h"

#include <QHash>
#include <QMutex>
#include <QUrl>

namespace {

const QString leftQuote = QStringLiteral("\u201C");
const QString rightQuote = QStringLiteral("\u201D");

// The pattern or text as the descriptions show it: at most 24 characters.
QString shown(const QString &p)
{
    if (Text::characterCount(p) <= 24)
        return p;
    return Text::characterPrefix(p, 24) + QStringLiteral("\u2026");
}

QString quotedShown(const QString &p) { return leftQuote + shown(p) + rightQuote; }

ConditionResult result(bool matched, const QString &description) { return {matched, description}; }

// The domain of a website condition: bare, lower-case, no scheme or "www.".
QString domainOf(const QString &p)
{
    QString q = Text::trimmed(p).toLower();
    q.remove(QStringLiteral("https://"));
    q.remove(QStringLiteral("http://"));
    q.remove(QStringLiteral("www."));
    qsizetype from = 0;
    qsizetype to = q.size();
    while (from < to && q.at(from) == u'/')
        ++from;
    while (to > from && q.at(to - 1) == u'/')
        --to;
    return q.mid(from, to - from);
}

bool inRange(qint64 value, qint64 a, qint64 b) { return std::min(a, b) <= value && value <= std::max(a, b); }

ConditionResult evaluatePattern(const RuleCondition &c, const QString &text, bool negated)
{
    if (c.text.isEmpty())
        return result(false, QStringLiteral("Enter a pattern"));
    const auto re = RuleMatcher::regex(c.text);
    if (!re)
        return result(false, QStringLiteral("Invalid pattern"));
    Regex::Outcome outcome = Regex::Outcome::NoMatch;
    re->firstMatch(text, 0, RuleMatcher::patternTimeLimit, &outcome);
    // Whether the text matches is open: neither operator holds.
    if (Regex::isUnfinished(outcome))
        return result(false, QStringLiteral("Pattern took too long on this text"));
    const bool found = outcome == Regex::Outcome::Matched;
    return result(found != negated,
                  found ? QStringLiteral("Matches ") + quotedShown(c.text) : QStringLiteral("No match for ") + quotedShown(c.text));
}

} // namespace

qsizetype RuleMatchResult::matchedCount() const
{
    return std::count_if(results.cbegin(), results.cend(), [](const ConditionResult &r) { return r.matched; });
}

std::optional<QString> RuleInput::host() const
{
    if (!sourceURL)
        return std::nullopt;
    const QUrl url(*sourceURL, QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    QString h = url.host().toLower();
    if (h.isEmpty())
        return std::nullopt;
    if (h.startsWith(QStringLiteral("www.")))
        h.remove(0, 4);
    return h;
}

ConditionResult RuleMatcher::evaluate(const RuleCondition &c, const RuleInput &input)
{
    const bool neg = c.op.isNegated();
    const QString text = input.text.value_or(QString());

    switch (c.field) {
    case ConditionField::content: {
        if (!c.detector)
            return result(false, QStringLiteral("Choose what to detect"));
        bool unfinished = false;
        if (input.text) {
            if (const auto match = ContentDetector::detect(*c.detector, *input.text, &unfinished))
                return result(!neg, match->summary);
        }
        // As with a pattern: an open answer holds for neither operator.
        if (unfinished)
            return result(false, QStringLiteral("Detection took too long on this text"));
        return result(neg, c.detector->negativeDescription());
    }
    case ConditionField::text: {
        if (c.op == ConditionOp::matches || c.op == ConditionOp::notMatches)
            return evaluatePattern(c, text, neg);
        if (c.text.isEmpty())
            return result(false, QStringLiteral("Enter some text"));
        const bool found = text.contains(c.text, Qt::CaseInsensitive);
        return result(found != neg,
                      found ? QStringLiteral("Contains ") + quotedShown(c.text)
                            : QStringLiteral("Doesn't contain ") + quotedShown(c.text));
    }
    case ConditionField::length: {
        const qint64 n = Text::characterCount(text);
        const bool inside = inRange(n, c.min, c.max);
        return result(inside != neg,
                      QString::number(n) + (n == 1 ? QStringLiteral(" character") : QStringLiteral(" characters")));
    }
    case ConditionField::sourceApp: {
        if (c.apps.isEmpty())
            return result(false, QStringLiteral("Choose an app"));
        const bool found = std::any_of(c.apps.cbegin(), c.apps.cend(), [&](const RuleAppRef &app) {
            return (input.bundleID && app.bundleID == *input.bundleID)
                || (!app.name.isEmpty() && input.appName && app.name == *input.appName);
        });
        const QString from = input.appName ? *input.appName
            : input.bundleID               ? *input.bundleID
                                           : QStringLiteral("an unknown app");
        return result(found != neg, QStringLiteral("Copied from ") + from);
    }
    case ConditionField::website: {
        const auto host = input.host();
        if (!host)
            return result(neg, QStringLiteral("No website recorded"));
        const QString q = domainOf(c.text);
        if (q.isEmpty())
            return result(false, QStringLiteral("Enter a domain"));
        const bool onSite = *host == q || host->endsWith(u'.' + q);
        return result(onSite != neg, QStringLiteral("From ") + *host);
    }
    case ConditionField::contentType: {
        const auto wanted = ClipboardTypes::fromRawValue(c.contentType);
        const bool same = wanted && *wanted == input.type;
        return result(same != neg, QStringLiteral("Type is ") + ClipboardTypes::displayName(input.type));
    }
    case ConditionField::size: {
        const qint64 kb = input.sizeBytes / 1024;
        const bool inside = inRange(kb, c.min, c.max);
        return result(inside != neg, Formatters::byteCount(input.sizeBytes));
    }
    case ConditionField::time: {
        const QDateTime local = input.date.toLocalTime();
        const qint64 h = local.time().hour();
        const bool inside = c.max < c.min ? (h >= c.min || h < c.max) : (c.min <= h && h < c.max);
        return result(inside != neg, QStringLiteral("Copied at ") + local.toString(QStringLiteral("HH:mm")));
    }
    }
    return result(false, QString());
}

RuleMatchResult RuleMatcher::evaluate(const QList<RuleCondition> &conditions, bool matchAll, const RuleInput &input)
{
    RuleMatchResult out;
    out.results.reserve(conditions.size());
    for (const RuleCondition &c : conditions)
        out.results.append(evaluate(c, input));
    if (out.results.isEmpty()) {
        out.matched = true;
    } else {
        const auto holds = [](const ConditionResult &r) { return r.matched; };
        out.matched = matchAll ? std::all_of(out.results.cbegin(), out.results.cend(), holds)
                               : std::any_of(out.results.cbegin(), out.results.cend(), holds);
    }
    return out;
}

namespace {
QHash<QString, std::shared_ptr<const Regex>> &regexCache()
{
    static QHash<QString, std::shared_ptr<const Regex>> cache;
    return cache;
}
// The rule editor's history check matches on a worker thread.
QMutex &regexCacheLock()
{
    static QMutex lock;
    return lock;
}
} // namespace

std::shared_ptr<const Regex> RuleMatcher::regex(const QString &pattern)
{
    auto &cache = regexCache();
    {
        QMutexLocker locker(&regexCacheLock());
        if (const auto it = cache.constFind(pattern); it != cache.cend())
            return *it;
    }
    auto compiled = Regex::compile(pattern, Regex::CaseInsensitive);
    if (!compiled)
        return nullptr;
    QMutexLocker locker(&regexCacheLock());
    if (cache.size() > 200)
        cache.clear();
    cache.insert(pattern, compiled);
    return compiled;
}

qsizetype RuleMatcher::regexCacheCount()
{
    QMutexLocker locker(&regexCacheLock());
    return regexCache().size();
}

RuleInput RuleInput::fromItem(const ClipboardItem &item)
{
    RuleInput in;
    in.type = item.clipboardType();
    if (in.type == ClipboardType::image) {
        in.text = item.imageTextContent();
    } else {
        in.text = item.getContentAsString();
        if (!in.text)
            in.text = item.preview();
    }
    in.bundleID = item.sourceAppBundleID();
    in.appName = item.sourceAppName();
    in.sizeBytes = item.size();
    in.sourceURL = item.sourceURL();
    in.date = item.timestamp();
    return in;
}
