#include "Predicate.h"

#include "StoreConnection.h"

namespace {
const EntitySchema *combinedEntity(const Predicate &a, const Predicate &b, bool *mixed)
{
    *mixed = a.mixesModels() || b.mixesModels();
    if (a.entity() && b.entity() && a.entity() != b.entity())
        *mixed = true;
    return a.entity() ? a.entity() : b.entity();
}
} // namespace

Predicate Predicate::compare(const EntitySchema &entity, int field, const char *op, const QVariant &value)
{
    Q_ASSERT(field >= 0 && field < entity.fieldCount());
    return Predicate(&entity, StoreSql::quoted(entity.columns[field].name) + u' ' + QLatin1StringView(op) + u" ?",
                     {value});
}

Predicate Predicate::nullTest(const EntitySchema &entity, int field, bool isNull)
{
    Q_ASSERT(field >= 0 && field < entity.fieldCount());
    return Predicate(&entity,
                     StoreSql::quoted(entity.columns[field].name) + (isNull ? u" IS NULL" : u" IS NOT NULL"), {});
}

Predicate Predicate::in(const EntitySchema &entity, int field, const QVariantList &values)
{
    Q_ASSERT(field >= 0 && field < entity.fieldCount());
    // One JSON array parameter, so any number of values fits.
    return Predicate(&entity,
                     StoreSql::quoted(entity.columns[field].name) + u" IN (SELECT value FROM json_each(?))",
                     {QVariant(values)});
}

Predicate Predicate::combine(const Predicate &a, const Predicate &b, const char *op)
{
    bool mixed = false;
    const EntitySchema *entity = combinedEntity(a, b, &mixed);
    Predicate p(entity, u'(' + a.m_sql + QStringLiteral(") ") + QLatin1StringView(op) + QStringLiteral(" (") + b.m_sql + u')',
                a.m_bindings + b.m_bindings);
    p.m_mixed = mixed;
    return p;
}

Predicate operator&&(const Predicate &a, const Predicate &b)
{
    if (a.selectsAll())
        return b;
    if (b.selectsAll())
        return a;
    return Predicate::combine(a, b, "AND");
}

Predicate operator||(const Predicate &a, const Predicate &b)
{
    if (a.selectsAll())
        return a;
    if (b.selectsAll())
        return b;
    return Predicate::combine(a, b, "OR");
}

Predicate operator!(const Predicate &p)
{
    if (p.selectsAll())
        return Predicate(nullptr, QStringLiteral("0"), {});
    // "IS NOT 1" keeps the negation two-valued: a comparison with an absent
    // value counts as false, so its negation is true.
    Predicate n(p.m_entity, u'(' + p.m_sql + u") IS NOT 1", p.m_bindings);
    n.m_mixed = p.m_mixed;
    return n;
}
