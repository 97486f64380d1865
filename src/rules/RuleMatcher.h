#pragma once

#include "store/ClipboardItem.h"
#include "RuleModel.h"

#include <QDateTime>

#include <memory>

class Regex;

// The facts of a clip that rule conditions can test.
struct RuleInput {
    std::optional<QString> text;
    ClipboardType type = ClipboardType::plainText;
    std::optional<QString> bundleID;
    std::optional<QString> appName;
    qint64 sizeBytes = 0;
    std::optional<QString> sourceURL;
    QDateTime date;

    // Image clips give their recognised text; other clips their decoded
    // content, else their preview.
    static RuleInput fromItem(const ClipboardItem &item);

    // The source page's host, lower-cased, without a leading "www.".
    std::optional<QString> host() const;
};

// Whether one condition holds, with the line the rule editor shows beside it.
struct ConditionResult {
    bool matched = false;
    QString description;
};

// The verdict of a rule and the result of each of its conditions, in order.
struct RuleMatchResult {
    QList<ConditionResult> results;
    bool matched = false;

    qsizetype matchedCount() const;
};

// Tests clips against rule conditions, from any thread (the pattern cache
// has a lock).
namespace RuleMatcher {

// Work limit of a user's pattern over one text (the regex engine's steps,
// a fraction of a millisecond each). A pattern that cannot finish, past it or
// because the engine gives up, leaves its condition holding for neither
// operator, like an invalid pattern.
inline constexpr int patternTimeLimit = 1500;

ConditionResult evaluate(const RuleCondition &condition, const RuleInput &input);
// Every condition is evaluated; an empty list matches every clip.
RuleMatchResult evaluate(const QList<RuleCondition> &conditions, bool matchAll, const RuleInput &input);

// The compiled case-insensitive pattern, cached; nothing when it does not
// compile (the rule editor flags such patterns).
std::shared_ptr<const Regex> regex(const QString &pattern);

// Number of patterns in the cache (tests).
qsizetype regexCacheCount();

} // namespace RuleMatcher
