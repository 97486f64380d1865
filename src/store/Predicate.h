#pragma once

#include "Schema.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QUuid>
#include <QVariant>

#include <optional>

// A selection of records, compiled into an SQL condition with bound values.
// Built only from a model's own fields (Field<T>) and values, so no outside
// text ever becomes part of the SQL. The default predicate selects everything.
class Predicate
{
public:
    Predicate() = default;

    bool selectsAll() const { return m_sql.isEmpty(); }
    const EntitySchema *entity() const { return m_entity; }
    // Combines fields of two different models (a fetch then fails).
    bool mixesModels() const { return m_mixed; }
    // The SQL condition ("1" when it selects everything) and its bound values.
    QString sql() const { return m_sql.isEmpty() ? QStringLiteral("1") : m_sql; }
    const QVariantList &bindings() const { return m_bindings; }

    friend Predicate operator&&(const Predicate &a, const Predicate &b);
    friend Predicate operator||(const Predicate &a, const Predicate &b);
    friend Predicate operator!(const Predicate &p);

    // Used by Field<T>; the column name comes from the schema.
    static Predicate compare(const EntitySchema &entity, int field, const char *op, const QVariant &value);
    static Predicate nullTest(const EntitySchema &entity, int field, bool isNull);
    static Predicate in(const EntitySchema &entity, int field, const QVariantList &values);

private:
    static Predicate combine(const Predicate &a, const Predicate &b, const char *op);
    Predicate(const EntitySchema *entity, QString sql, QVariantList bindings)
        : m_entity(entity), m_sql(std::move(sql)), m_bindings(std::move(bindings))
    {
    }
    const EntitySchema *m_entity = nullptr;
    QString m_sql;
    QVariantList m_bindings;
    bool m_mixed = false;
};

// A typed reference to one stored field of a model, for predicates and sorts.
// T is the value type: QString, qint64, bool, double, QDateTime or QUuid.
template <typename T>
class Field
{
public:
    using SchemaFunction = const EntitySchema &(*)();
    constexpr Field(SchemaFunction schema, int field) : m_schema(schema), m_field(field) {}

    const EntitySchema &entity() const { return m_schema(); }
    int index() const { return m_field; }

    Predicate operator==(const T &v) const { return cmp("=", v); }
    Predicate operator!=(const T &v) const { return cmp("IS NOT", v); }
    Predicate operator<(const T &v) const { return cmp("<", v); }
    Predicate operator<=(const T &v) const { return cmp("<=", v); }
    Predicate operator>(const T &v) const { return cmp(">", v); }
    Predicate operator>=(const T &v) const { return cmp(">=", v); }
    Predicate operator==(std::nullopt_t) const { return isNull(); }
    Predicate operator!=(std::nullopt_t) const { return isNotNull(); }
    Predicate isNull() const { return Predicate::nullTest(m_schema(), m_field, true); }
    Predicate isNotNull() const { return Predicate::nullTest(m_schema(), m_field, false); }
    Predicate in(const QList<T> &values) const
    {
        QVariantList list;
        list.reserve(values.size());
        for (const T &v : values)
            list.append(QVariant::fromValue(v));
        return Predicate::in(m_schema(), m_field, list);
    }

private:
    Predicate cmp(const char *op, const T &v) const
    {
        return Predicate::compare(m_schema(), m_field, op, QVariant::fromValue(v));
    }
    SchemaFunction m_schema;
    int m_field;
};

// One ordering key; ties keep the store's order (insertion order).
struct SortDescriptor {
    enum Order { Forward, Reverse };

    template <typename T>
    SortDescriptor(const Field<T> &field, Order order = Forward)
        : entity(&field.entity()), field(field.index()), ascending(order == Forward)
    {
    }

    const EntitySchema *entity;
    int field;
    bool ascending;
};

// What to fetch: a predicate, an ordering, a limit and an offset.
template <typename T>
struct FetchDescriptor {
    Predicate predicate;
    QList<SortDescriptor> sortBy;
    std::optional<qint64> fetchLimit;
    qint64 fetchOffset = 0;
};
