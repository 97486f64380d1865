#include "RulePreset.h"

struct RulePresetTable {
    // An action with the defaults of a decoded action.
    static RuleAction action(RuleActionKind kind)
    {
        RuleAction a;
        a.kind = kind;
        return a;
    }
    static RuleAction tag(const QString &name)
    {
        RuleAction a = action(RuleActionKind::addTag);
        a.tags = {name};
        return a;
    }
    static RuleAction expire(qint64 amount, ExpiryUnit unit)
    {
        RuleAction a = action(RuleActionKind::expire);
        a.amount = amount;
        a.unit = unit;
        return a;
    }

    static RulePreset make(const char *id, const char *title, const char *ruleName, const QString &subtitle,
                           DetectorGlyph symbol, RuleTint tint, bool matchAll, QList<DetectorKind> detectors,
                           QList<RuleAction> actions)
    {
        RulePreset p;
        p.id = QString::fromLatin1(id);
        p.title = QString::fromUtf8(title);
        p.ruleName = QString::fromUtf8(ruleName);
        p.subtitle = subtitle;
        p.symbol = std::move(symbol);
        p.tint = tint;
        p.matchAll = matchAll;
        p.m_detectors = std::move(detectors);
        p.m_actions = std::move(actions);
        return p;
    }

    static QList<RulePreset> build()
    {
        using D = DetectorKind;
        using G = DetectorGlyph;
        const RuleAction mask = action(RuleActionKind::mask);
        return {
            make("password", "Password", "Passwords", QStringLiteral("Tag, expire in 2 days, mask"),
                 DetectorGlyph::password(), RuleTint::accent, true, {D::password},
                 {tag(QStringLiteral("password")), expire(2, ExpiryUnit::days), mask}),
            make("apiKey", "API key or secret token", "API keys and tokens",
                 QStringLiteral("Tag, mask, expire in 1 day"), G::symbol("key.horizontal"), RuleTint::yellow, false,
                 {D::apiKey, D::jwt}, {tag(QStringLiteral("api-key")), mask, expire(1, ExpiryUnit::days)}),
            make("creditCard", "Credit card number", "Credit card numbers", QStringLiteral("Mask, expire in 10 min"),
                 G::symbol("creditcard"), RuleTint::red, true, {D::creditCard}, {mask, expire(10, ExpiryUnit::minutes)}),
            make("oneTimeCode", "One-time code (2FA)", "One-time codes", QStringLiteral("Expire in 5 minutes"),
                 G::symbol("iphone"), RuleTint::purple, true, {D::oneTimeCode}, {expire(5, ExpiryUnit::minutes)}),
            make("email", "Email address", "Email addresses", QStringLiteral("Tag \u201Cemail\u201D"), G::symbol("at"),
                 RuleTint::blue, true, {D::email}, {tag(QStringLiteral("email"))}),
            make("phone", "Phone number", "Phone numbers", QStringLiteral("Tag \u201Cphone\u201D"), G::symbol("phone"),
                 RuleTint::blue, true, {D::phone}, {tag(QStringLiteral("phone"))}),
            make("iban", "IBAN", "IBANs", QStringLiteral("Tag \u201Ciban\u201D, mask"), G::symbol("building.columns"),
                 RuleTint::green, true, {D::iban}, {tag(QStringLiteral("iban")), mask}),
            make("trackingURL", "URL with tracking", "Clean tracking links",
                 QStringLiteral("Strip utm_, fbclid, gclid"), G::symbol("link"), RuleTint::purple, true, {D::trackingURL},
                 {action(RuleActionKind::stripTracking)}),
            make("infra", "Private IP or SSH key", "Private IPs and SSH keys",
                 QStringLiteral("Tag \u201Cinfra\u201D, local only"), G::symbol("terminal"), RuleTint::gray, false,
                 {D::privateIP, D::privateKey},
                 {tag(QStringLiteral("infra")), action(RuleActionKind::excludeFromSync)}),
        };
    }
};

QList<RuleCondition> RulePreset::conditions() const
{
    QList<RuleCondition> out;
    for (DetectorKind kind : m_detectors) {
        RuleCondition c;
        c.id = QUuid::createUuid();
        c.field = ConditionField::content;
        c.op = ConditionOp::is;
        c.detector = kind;
        out.append(c);
    }
    return out;
}

QList<RuleAction> RulePreset::actions() const
{
    QList<RuleAction> out = m_actions;
    for (RuleAction &a : out)
        a.id = QUuid::createUuid();
    return out;
}

const QList<RulePreset> &RulePreset::all()
{
    static const QList<RulePreset> presets = RulePresetTable::build();
    return presets;
}

std::optional<RulePreset> RulePreset::preset(const std::optional<QString> &id)
{
    if (!id)
        return std::nullopt;
    for (const RulePreset &p : all()) {
        if (p.id == *id)
            return p;
    }
    return std::nullopt;
}
