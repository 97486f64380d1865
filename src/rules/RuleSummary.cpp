#include "RuleSummary.h"

#include "store/ClipboardType.h"

namespace {

const QString openQuote = QStringLiteral("\u201C");
const QString closeQuote = QStringLiteral("\u201D");
const QString enDash = QStringLiteral("\u2013");
const QString ellipsis = QStringLiteral("\u2026");

QString quoted(const QString &s) { return openQuote + s + closeQuote; }

QString appList(const QList<RuleAppRef> &apps)
{
    QString list;
    if (apps.size() >= 3) {
        list = apps.constFirst().name + QStringLiteral(" +") + QString::number(apps.size() - 1);
    } else {
        QStringList names;
        for (const RuleAppRef &app : apps)
            names.append(app.name);
        list = names.join(QStringLiteral(" or "));
    }
    return list.isEmpty() ? ellipsis : list;
}

} // namespace

QString RuleSummary::conditionPhrase(const RuleCondition &c)
{
    const bool negated = c.op.isNegated();
    const QString n = negated ? QStringLiteral("not ") : QString();
    const QString bounds = QString::number(c.min) + enDash + QString::number(c.max);
    switch (c.field) {
    case ConditionField::content: {
        const QString name = c.detector ? c.detector->summaryName() : QStringLiteral("content");
        return negated ? QStringLiteral("not ") + name : name + QStringLiteral(" detected");
    }
    case ConditionField::text:
        switch (c.op) {
        case ConditionOp::notContains: return QStringLiteral("text lacks ") + quoted(c.text);
        case ConditionOp::matches: return QStringLiteral("text matches ") + c.text;
        case ConditionOp::notMatches: return QStringLiteral("text doesn't match ") + c.text;
        default: return QStringLiteral("text contains ") + quoted(c.text);
        }
    case ConditionField::length:
        return QStringLiteral("length ") + n + bounds;
    case ConditionField::sourceApp:
        return QStringLiteral("app is ") + n + appList(c.apps);
    case ConditionField::website:
        return QStringLiteral("site is ") + n + (c.text.isEmpty() ? ellipsis : c.text);
    case ConditionField::contentType: {
        const auto type = ClipboardTypes::fromRawValue(c.contentType);
        return QStringLiteral("type is ") + n + (type ? ClipboardTypes::displayName(*type) : c.contentType);
    }
    case ConditionField::size:
        return QStringLiteral("size ") + n + bounds + QStringLiteral(" KB");
    case ConditionField::time:
        return n + QStringLiteral("between ") + QString::number(c.min) + QStringLiteral(":00") + enDash
            + QString::number(c.max) + QStringLiteral(":00");
    }
    return {};
}

QString RuleSummary::text(const QList<RuleCondition> &conditions, bool matchAll, const QList<RuleAction> &actions)
{
    const QString joiner = matchAll ? QStringLiteral(" and ") : QStringLiteral(" or ");
    QString head;
    if (conditions.isEmpty()) {
        head = QStringLiteral("Every new copy");
    } else {
        const bool allDetectors = conditions.size() >= 2
            && std::all_of(conditions.cbegin(), conditions.cend(), [](const RuleCondition &c) {
                   return c.field == ConditionField::content && c.op == ConditionOp::is && c.detector;
               });
        QStringList parts;
        for (const RuleCondition &c : conditions)
            parts.append(allDetectors ? c.detector->summaryName() : conditionPhrase(c));
        head = QStringLiteral("When ") + parts.join(joiner);
        if (allDetectors)
            head += QStringLiteral(" detected");
    }

    QStringList summaries;
    for (const RuleAction &a : actions)
        summaries.append(a.summary());
    const QString joined = summaries.join(QStringLiteral(", "));
    return joined.isEmpty() ? head : head + QStringLiteral(" \u2192 ") + joined;
}

QString RuleAction::summary() const
{
    switch (kind) {
    case RuleActionKind::addTag: {
        if (tags.isEmpty())
            return QStringLiteral("Tag");
        QStringList q;
        for (const QString &t : tags)
            q.append(quoted(t));
        return QStringLiteral("Tag ") + q.join(QStringLiteral(", "));
    }
    case RuleActionKind::pin: return QStringLiteral("Pin");
    case RuleActionKind::addToCollection:
        return collectionName ? QStringLiteral("Add to ") + quoted(*collectionName)
                              : QStringLiteral("Add to collection");
    case RuleActionKind::expire: {
        const qint64 n = amount < 1 ? 1 : amount;
        QString word = n == 1 ? QStringLiteral("minute") : QStringLiteral("minutes");
        if (unit == ExpiryUnit::hours)
            word = n == 1 ? QStringLiteral("hour") : QStringLiteral("hours");
        else if (unit == ExpiryUnit::days)
            word = n == 1 ? QStringLiteral("day") : QStringLiteral("days");
        return QStringLiteral("Expire after ") + QString::number(n) + u' ' + word;
    }
    case RuleActionKind::deleteAfterPaste: return QStringLiteral("Delete after paste");
    case RuleActionKind::dontSave: return QStringLiteral("Don't save");
    case RuleActionKind::mask: return QStringLiteral("Mask");
    case RuleActionKind::excludeFromSync: return QStringLiteral("Local only");
    case RuleActionKind::hideFromPopover: return QStringLiteral("Hide from tray");
    case RuleActionKind::stripFormatting: return QStringLiteral("Strip formatting");
    case RuleActionKind::trimWhitespace: return QStringLiteral("Trim whitespace");
    case RuleActionKind::stripTracking: return QStringLiteral("Strip tracking");
    case RuleActionKind::changeCase:
    case RuleActionKind::transform:
        if (transform) {
            if (const auto t = TextTransform::fromRawValue(*transform))
                return t->displayName();
        }
        return QStringLiteral("Transform");
    }
    return {};
}
