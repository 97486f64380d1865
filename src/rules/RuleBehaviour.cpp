#include "RuleBehaviour.h"

#include "store/ClipboardRule.h"

#include "platform/base/Dates.h"
#include "RuleModel.h"
#include "platform/Workspace.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <cmath>
#include <cstdlib>
#include <limits>

#include <locale.h>

namespace {

constexpr qint64 recentWindowSeconds = 604800;  // 7 days
constexpr qsizetype maxRecentMatches = 2000;

// A legacy "autoExpire" value read as C's strtod reads it in the C locale,
// the whole text consumed; nothing when it is no number.
std::optional<double> strictNumber(const QString &text)
{
    if (text.isEmpty())
        return std::nullopt;
    const QChar first = text.at(0);
    if (first == u' ' || first == u'\t' || first == u'\n' || first == u'\v' || first == u'\f' || first == u'\r')
        return std::nullopt;
    const QByteArray bytes = text.toUtf8();
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(0));
    char *end = nullptr;
    const double value = strtod_l(bytes.constData(), &end, cLocale);
    if (end != bytes.constData() + bytes.size())
        return std::nullopt;
    return value;
}

// The whole minutes of a legacy expiry; huge values become the largest amount.
qint64 wholeMinutes(double value)
{
    if (std::isnan(value) || value < 1)
        return 0;
    if (value >= 9223372036854775807.0)
        return std::numeric_limits<qint64>::max();
    return qint64(std::trunc(value));
}

// The recent match times as seconds since 2001; empty when unreadable.
// Kept as numbers: converting thousands of dates costs more than the rest of
// a capture.
QList<double> recentMatchSeconds(const std::optional<QByteArray> &data)
{
    if (!data)
        return {};
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(*data, &error);
    if (error.error != QJsonParseError::NoError || !doc.isArray())
        return {};
    const QJsonArray array = doc.array();
    QList<double> out;
    out.reserve(array.size());
    for (const QJsonValue &v : array) {
        if (!v.isDouble() || !std::isfinite(v.toDouble()))
            return {};
        out.append(v.toDouble());
    }
    return out;
}

QByteArray encodeSeconds(const QList<double> &seconds)
{
    QJsonArray array;
    for (double s : seconds)
        array.append(s);
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

RuleAction legacyAction(RuleActionKind kind)
{
    RuleAction a;
    a.id = QUuid::createUuid();
    a.kind = kind;
    return a;
}

RuleCondition legacyCondition(ConditionField field, ConditionOp op)
{
    RuleCondition c;
    c.id = QUuid::createUuid();
    c.field = field;
    c.op = op;
    return c;
}

} // namespace

namespace RuleBehaviour {

QList<RuleCondition> conditions(const ClipboardRule &rule)
{
    if (const auto data = rule.conditionsData()) {
        if (auto decoded = RuleCondition::decodeList(*data))
            return *decoded;
    }
    return legacyConditions(rule);
}

void setConditions(ClipboardRule &rule, const QList<RuleCondition> &conditions)
{
    rule.setConditionsData(RuleCondition::encodeList(conditions));
}

QList<RuleAction> actions(const ClipboardRule &rule)
{
    if (const auto data = rule.actionsData()) {
        if (auto decoded = RuleAction::decodeList(*data))
            return *decoded;
    }
    return legacyActions(rule);
}

void setActions(ClipboardRule &rule, const QList<RuleAction> &actions)
{
    rule.setActionsData(RuleAction::encodeList(actions));
}

QList<RuleCondition> legacyConditions(const ClipboardRule &rule)
{
    QList<RuleCondition> out;
    if (const auto app = rule.sourceAppBundleID(); app && !app->isEmpty()) {
        RuleCondition c = legacyCondition(ConditionField::sourceApp, ConditionOp::is);
        QString name = *app;
        if (auto installed = Workspace::shared().applicationName(*app)) {
            // Only a trailing ".app" is a bundle suffix; one inside the name stays.
            if (installed->endsWith(QStringLiteral(".app")))
                installed->chop(4);
            if (!installed->isEmpty())
                name = *installed;
        }
        c.apps = {RuleAppRef{*app, name}};
        out.append(c);
    }
    if (const auto type = rule.contentTypeRaw(); type && !type->isEmpty()) {
        RuleCondition c = legacyCondition(ConditionField::contentType, ConditionOp::is);
        c.contentType = *type;
        out.append(c);
    }
    if (const auto pattern = rule.contentPattern(); pattern && !pattern->isEmpty()) {
        RuleCondition c = legacyCondition(ConditionField::text, ConditionOp::matches);
        c.text = *pattern;
        out.append(c);
    }
    return out;
}

QList<RuleAction> legacyActions(const ClipboardRule &rule)
{
    const QString v = rule.actionValue().value_or(QString());
    if (rule.actionType() == QLatin1StringView("autoTag")) {
        if (v.isEmpty())
            return {};
        RuleAction a = legacyAction(RuleActionKind::addTag);
        a.tags = {v};
        return {a};
    }
    if (rule.actionType() == QLatin1StringView("autoPin"))
        return {legacyAction(RuleActionKind::pin)};
    if (rule.actionType() == QLatin1StringView("autoExpire")) {
        const qint64 minutes = wholeMinutes(strictNumber(v).value_or(0));
        if (minutes <= 0)
            return {};
        RuleAction a = legacyAction(RuleActionKind::expire);
        a.amount = minutes;
        a.unit = ExpiryUnit::minutes;
        return {a};
    }
    if (rule.actionType() == QLatin1StringView("autoTransform")) {
        const auto t = TextTransform::fromRawValue(v);
        if (!t)
            return {};
        if (*t == TextTransform::stripFormatting)
            return {legacyAction(RuleActionKind::stripFormatting)};
        if (*t == TextTransform::trimWhitespace)
            return {legacyAction(RuleActionKind::trimWhitespace)};
        RuleAction a = legacyAction(RuleActionKind::caseTransforms().contains(*t) ? RuleActionKind::changeCase
                                                                                  : RuleActionKind::transform);
        a.transform = t->rawValue();
        return {a};
    }
    if (rule.actionType() == QLatin1StringView("ignore"))
        return {legacyAction(RuleActionKind::dontSave)};
    return {};
}

bool migrateLegacyIfNeeded(ClipboardRule &rule)
{
    if (!rule.isLegacy())
        return false;
    if (!rule.conditionsData())
        setConditions(rule, legacyConditions(rule));
    if (!rule.actionsData())
        setActions(rule, legacyActions(rule));
    rule.setMatchAll(true);
    return true;
}

void recordMatch(ClipboardRule &rule, const QDateTime &date)
{
    rule.setMatchCount(rule.matchCount() + 1);
    rule.setLastMatchedAt(date);
    const double at = Dates::toReferenceSeconds(date);
    QList<double> kept;
    for (double d : recentMatchSeconds(rule.recentMatchesData())) {
        if (d > at - recentWindowSeconds)
            kept.append(d);
    }
    kept.append(at);
    if (kept.size() > maxRecentMatches)
        kept.remove(0, kept.size() - maxRecentMatches);
    rule.setRecentMatchesData(encodeSeconds(kept));
}

qint64 matchesLast7Days(const ClipboardRule &rule)
{
    const double cutoff = Dates::toReferenceSeconds(Clock::now()) - recentWindowSeconds;
    const QList<double> recent = recentMatchSeconds(rule.recentMatchesData());
    return std::count_if(recent.cbegin(), recent.cend(), [cutoff](double d) { return d > cutoff; });
}

} // namespace RuleBehaviour
