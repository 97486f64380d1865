#pragma once

// The rule editor's test bench: a pasted sample as a rule input, the verdict
// on it in words, and what the draft's actions would do to it.

#include "rules/RuleMatcher.h"
#include "rules/RuleModel.h"
#include "design/QBTint.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class SmartCollection;

namespace RuleLiveTest {

// The canned sample of a preset's kind; empty for no preset or another id.
QString sampleText(const std::optional<QString> &presetID);

// The sample as a rule input: a link when it reads as an http(s) address with
// a host and no space, a colour when it is 3, 6 or 8 hex digits (a leading
// "#" allowed), else plain text. Its text and size are the sample untrimmed;
// it has no source page; its date is `now`.
RuleInput sampleInput(const QString &sample, const std::optional<KnownApp> &app, const QDateTime &now);

// The summary line of the result box for a draft of `conditionCount` conditions.
QString summary(const RuleMatchResult &result, qsizetype conditionCount, bool matchAll);

// "today at 14:05", "tomorrow at 09:00", "Fri, Mar 7 at 14:05".
QString deletionText(const QDateTime &date, const QDateTime &now);

// One line of "What will happen".
struct Effect {
    QString symbol;
    QString text;
    bool muted = false;
    QBTint::Tint tint = QBTint::Tint::Text2;  // red for "Not saved to history"
    QStringList tags;    // a tag line: its first three tags as chips

    bool operator==(const Effect &) const = default;
};

// The lines for the actions in order; a dontSave ends the walk, and the
// text actions before it are summed up in one last line (with the sample's
// transformed text when there is a sample).
QList<Effect> effects(const QList<RuleAction> &actions, const QString &sample,
                      const QList<std::shared_ptr<SmartCollection>> &collections, const QDateTime &now);

} // namespace RuleLiveTest
