#include "RuleModel.h"

#include "store/ModelRow.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>

namespace {

// Raw values of an enumeration: its case names in declaration order.
template <typename E, qsizetype N>
QString rawOf(E value, const char *const (&names)[N])
{
    const int i = int(typename E::Value(value));
    return (i >= 0 && i < N) ? QString::fromLatin1(names[i]) : QString();
}

template <typename E, qsizetype N>
std::optional<E> caseOf(QStringView raw, const char *const (&names)[N])
{
    for (qsizetype i = 0; i < N; ++i) {
        if (raw == QLatin1StringView(names[i]))
            return E(typename E::Value(i));
    }
    return std::nullopt;
}

template <typename E, qsizetype N>
QList<E> casesOf(const char *const (&)[N])
{
    QList<E> all;
    all.reserve(N);
    for (qsizetype i = 0; i < N; ++i)
        all.append(E(typename E::Value(i)));
    return all;
}

const char *const opNames[] = {"is", "isNot", "contains", "notContains", "matches", "notMatches", "between",
                               "notBetween"};
const char *const fieldNames[] = {"content", "text", "length", "sourceApp", "website", "contentType", "size",
                                  "time"};
const char *const unitNames[] = {"minutes", "hours", "days"};
const char *const maskNames[] = {"listAndPreviews", "listOnly"};
const char *const kindNames[] = {"addTag", "pin", "addToCollection", "expire", "deleteAfterPaste",
                                 "dontSave", "mask", "excludeFromSync", "hideFromPopover", "stripFormatting",
                                 "trimWhitespace", "stripTracking", "changeCase", "transform"};
const char *const kindTitles[] = {"Add tag", "Pin to top", "Add to collection", "Expire after",
                                  "Delete after first paste", "Don't save to history", "Mask content",
                                  "Mark as local only", "Hide from tray popover", "Strip formatting",
                                  "Trim whitespace", "Strip tracking", "Change case", "Transform"};
const char *const tintNames[] = {"accent", "yellow", "red", "purple", "blue", "green", "gray"};

// Lenient readers of one key: nothing when it is missing or of the wrong kind.
std::optional<QString> stringAt(const QJsonObject &o, QLatin1StringView key)
{
    const QJsonValue v = o.value(key);
    if (!v.isString())
        return std::nullopt;
    return v.toString();
}

// A whole number within the signed 64-bit range.
std::optional<qint64> integerAt(const QJsonObject &o, QLatin1StringView key)
{
    const QJsonValue v = o.value(key);
    if (!v.isDouble())
        return std::nullopt;
    const qint64 a = v.toInteger(0);
    if (a == 0 && v.toInteger(1) != 0)
        return std::nullopt;  // not whole, or out of range
    return a;
}

template <typename E>
std::optional<E> enumAt(const QJsonObject &o, QLatin1StringView key)
{
    if (const auto s = stringAt(o, key))
        return E::fromRawValue(*s);
    return std::nullopt;
}

// An id in its standard 36-character text, in either case.
std::optional<QUuid> uuidFromText(QStringView text)
{
    if (text.size() != 36)
        return std::nullopt;
    const QUuid id = QUuid::fromString(text);
    if (id.isNull() && text != QLatin1StringView("00000000-0000-0000-0000-000000000000"))
        return std::nullopt;
    return id;
}

std::optional<QUuid> uuidAt(const QJsonObject &o, QLatin1StringView key)
{
    if (const auto s = stringAt(o, key))
        return uuidFromText(*s);
    return std::nullopt;
}

// An array whose every element is a string; nothing otherwise.
std::optional<QStringList> stringsAt(const QJsonObject &o, QLatin1StringView key)
{
    const QJsonValue v = o.value(key);
    if (!v.isArray())
        return std::nullopt;
    QStringList out;
    for (const QJsonValue &e : v.toArray()) {
        if (!e.isString())
            return std::nullopt;
        out.append(e.toString());
    }
    return out;
}

// Compact JSON; 64-bit integers are written exactly.
QByteArray writeCompact(const QJsonArray &array) { return QJsonDocument(array).toJson(QJsonDocument::Compact); }

// The elements of a JSON array of objects; nothing when the bytes are not one.
template <typename T>
std::optional<QList<T>> decodeObjects(const QByteArray &json)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !doc.isArray())
        return std::nullopt;
    const QJsonArray array = doc.array();
    QList<T> out;
    out.reserve(array.size());
    for (const QJsonValue &v : array) {
        auto element = T::fromJson(v);
        if (!element)
            return std::nullopt;
        out.append(std::move(*element));
    }
    return out;
}

template <typename T>
QByteArray encodeObjects(const QList<T> &list)
{
    QJsonArray array;
    for (const T &element : list)
        array.append(element.toJson());
    return writeCompact(array);
}

} // namespace

// --- enumerations ---

QString ConditionOp::rawValue() const { return rawOf(*this, opNames); }

bool ConditionOp::isNegated() const
{
    return m_value == isNot || m_value == notContains || m_value == notMatches || m_value == notBetween;
}

std::optional<ConditionOp> ConditionOp::fromRawValue(QStringView raw) { return caseOf<ConditionOp>(raw, opNames); }
QList<ConditionOp> ConditionOp::allCases() { return casesOf<ConditionOp>(opNames); }

QString ConditionField::rawValue() const { return rawOf(*this, fieldNames); }

QList<ConditionOp> ConditionField::operators() const
{
    switch (m_value) {
    case content:
    case sourceApp:
    case website:
    case contentType:
        return {ConditionOp::is, ConditionOp::isNot};
    case text:
        return {ConditionOp::contains, ConditionOp::notContains, ConditionOp::matches, ConditionOp::notMatches};
    case length:
    case size:
    case time:
        return {ConditionOp::between, ConditionOp::notBetween};
    }
    return {};
}

std::optional<ConditionField> ConditionField::fromRawValue(QStringView raw)
{
    return caseOf<ConditionField>(raw, fieldNames);
}
QList<ConditionField> ConditionField::allCases() { return casesOf<ConditionField>(fieldNames); }

QString ExpiryUnit::rawValue() const { return rawOf(*this, unitNames); }

qint64 ExpiryUnit::seconds() const
{
    switch (m_value) {
    case minutes: return 60;
    case hours: return 3600;
    case days: return 86400;
    }
    return 60;
}

std::optional<ExpiryUnit> ExpiryUnit::fromRawValue(QStringView raw) { return caseOf<ExpiryUnit>(raw, unitNames); }
QList<ExpiryUnit> ExpiryUnit::allCases() { return casesOf<ExpiryUnit>(unitNames); }

QString MaskMode::rawValue() const { return rawOf(*this, maskNames); }
std::optional<MaskMode> MaskMode::fromRawValue(QStringView raw) { return caseOf<MaskMode>(raw, maskNames); }
QList<MaskMode> MaskMode::allCases() { return casesOf<MaskMode>(maskNames); }

QString RuleActionKind::rawValue() const { return rawOf(*this, kindNames); }
QString RuleActionKind::title() const { return rawOf(*this, kindTitles); }

std::optional<RuleActionKind> RuleActionKind::fromRawValue(QStringView raw)
{
    return caseOf<RuleActionKind>(raw, kindNames);
}
QList<RuleActionKind> RuleActionKind::allCases() { return casesOf<RuleActionKind>(kindNames); }

const QList<TextTransform> &RuleActionKind::caseTransforms()
{
    static const QList<TextTransform> list{
        TextTransform::uppercase, TextTransform::lowercase, TextTransform::titleCase,
        TextTransform::sentenceCase, TextTransform::camelCase, TextTransform::snakeCase,
        TextTransform::kebabCase, TextTransform::pascalCase,
    };
    return list;
}

QList<TextTransform> RuleActionKind::otherTransforms()
{
    QList<TextTransform> out;
    for (TextTransform t : TextTransform::allCases()) {
        if (caseTransforms().contains(t) || t == TextTransform::stripFormatting
            || t == TextTransform::trimWhitespace)
            continue;
        out.append(t);
    }
    return out;
}

QString RuleTint::rawValue() const { return rawOf(*this, tintNames); }
QList<RuleTint> RuleTint::allCases() { return casesOf<RuleTint>(tintNames); }

// --- glyphs and applications ---

DetectorGlyph DetectorGlyph::symbol(SymbolName name)
{
    DetectorGlyph g;
    g.m_symbol = name;
    return g;
}

DetectorGlyph DetectorGlyph::password()
{
    DetectorGlyph g;
    g.m_password = true;
    return g;
}

DetectorGlyph glyph(DetectorKind kind)
{
    switch (kind) {
    case DetectorKind::password: return DetectorGlyph::password();
    case DetectorKind::apiKey: return DetectorGlyph::symbol("key.horizontal");
    case DetectorKind::privateKey: return DetectorGlyph::symbol("terminal");
    case DetectorKind::jwt: return DetectorGlyph::symbol("curlybraces");
    case DetectorKind::creditCard: return DetectorGlyph::symbol("creditcard");
    case DetectorKind::oneTimeCode: return DetectorGlyph::symbol("iphone");
    case DetectorKind::email: return DetectorGlyph::symbol("at");
    case DetectorKind::phone: return DetectorGlyph::symbol("phone");
    case DetectorKind::iban: return DetectorGlyph::symbol("building.columns");
    case DetectorKind::trackingURL: return DetectorGlyph::symbol("link");
    case DetectorKind::privateIP: return DetectorGlyph::symbol("network");
    }
    return DetectorGlyph::password();
}

QJsonObject RuleAppRef::toJson() const
{
    return QJsonObject{{QStringLiteral("bundleID"), bundleID}, {QStringLiteral("name"), name}};
}

std::optional<RuleAppRef> RuleAppRef::fromJson(const QJsonValue &value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject o = value.toObject();
    const auto bundle = stringAt(o, QLatin1StringView("bundleID"));
    const auto name = stringAt(o, QLatin1StringView("name"));
    if (!bundle || !name)
        return std::nullopt;
    return RuleAppRef{*bundle, *name};
}

size_t qHash(const RuleAppRef &app, size_t seed) { return qHashMulti(seed, app.bundleID, app.name); }
size_t qHash(const KnownApp &app, size_t seed) { return qHashMulti(seed, app.bundleID, app.name); }

// --- conditions ---

RuleCondition RuleCondition::blank(ConditionField field)
{
    RuleCondition c;
    c.id = QUuid::createUuid();
    c.field = field;
    c.op = field.operators().constFirst();
    switch (field) {
    case ConditionField::content:
        c.detector = DetectorKind::password;
        break;
    case ConditionField::length:
        c.min = 8;
        c.max = 64;
        break;
    case ConditionField::contentType:
        c.contentType = QStringLiteral("plainText");
        break;
    case ConditionField::size:
        c.min = 0;
        c.max = 1024;
        break;
    case ConditionField::time:
        c.min = 9;
        c.max = 17;
        break;
    case ConditionField::text:
    case ConditionField::sourceApp:
    case ConditionField::website:
        break;
    }
    return c;
}

QJsonObject RuleCondition::toJson() const
{
    QJsonArray appArray;
    for (const RuleAppRef &app : apps)
        appArray.append(app.toJson());
    QJsonObject o{
        {QStringLiteral("id"), StoreValues::uuidText(id)},
        {QStringLiteral("field"), field.rawValue()},
        {QStringLiteral("op"), op.rawValue()},
        {QStringLiteral("text"), text},
        {QStringLiteral("min"), min},
        {QStringLiteral("max"), max},
        {QStringLiteral("apps"), appArray},
        {QStringLiteral("contentType"), contentType},
    };
    if (detector)
        o.insert(QStringLiteral("detector"), detector->rawValue());
    return o;
}

std::optional<RuleCondition> RuleCondition::fromJson(const QJsonValue &value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject o = value.toObject();
    RuleCondition c;
    c.id = uuidAt(o, QLatin1StringView("id")).value_or(QUuid::createUuid());
    c.field = enumAt<ConditionField>(o, QLatin1StringView("field")).value_or(ConditionField::text);
    c.op = enumAt<ConditionOp>(o, QLatin1StringView("op")).value_or(c.field.operators().constFirst());
    if (const auto s = stringAt(o, QLatin1StringView("detector")))
        c.detector = DetectorKind::fromRawValue(*s);
    c.text = stringAt(o, QLatin1StringView("text")).value_or(QString());
    c.min = integerAt(o, QLatin1StringView("min")).value_or(0);
    c.max = integerAt(o, QLatin1StringView("max")).value_or(0);
    const QJsonValue apps = o.value(QLatin1StringView("apps"));
    if (apps.isArray()) {
        for (const QJsonValue &e : apps.toArray()) {
            const auto app = RuleAppRef::fromJson(e);
            if (!app) {
                c.apps.clear();  // one bad element empties the list
                break;
            }
            c.apps.append(*app);
        }
    }
    c.contentType = stringAt(o, QLatin1StringView("contentType")).value_or(QString());
    return c;
}

QByteArray RuleCondition::encodeList(const QList<RuleCondition> &conditions) { return encodeObjects(conditions); }

std::optional<QList<RuleCondition>> RuleCondition::decodeList(const QByteArray &json)
{
    return decodeObjects<RuleCondition>(json);
}

// --- actions ---

RuleAction RuleAction::blank(RuleActionKind kind)
{
    RuleAction a;
    a.id = QUuid::createUuid();
    a.kind = kind;
    a.unit = kind == RuleActionKind::expire ? ExpiryUnit::days : ExpiryUnit::minutes;
    if (kind == RuleActionKind::changeCase)
        a.transform = QStringLiteral("lowercase");
    else if (kind == RuleActionKind::transform)
        a.transform = QStringLiteral("removeBlankLines");
    return a;
}

QJsonObject RuleAction::toJson() const
{
    QJsonObject o{
        {QStringLiteral("id"), StoreValues::uuidText(id)},
        {QStringLiteral("kind"), kind.rawValue()},
        {QStringLiteral("tags"), QJsonArray::fromStringList(tags)},
        {QStringLiteral("amount"), amount},
        {QStringLiteral("unit"), unit.rawValue()},
        {QStringLiteral("maskMode"), maskMode.rawValue()},
    };
    if (transform)
        o.insert(QStringLiteral("transform"), *transform);
    if (collectionID)
        o.insert(QStringLiteral("collectionID"), StoreValues::uuidText(*collectionID));
    if (collectionName)
        o.insert(QStringLiteral("collectionName"), *collectionName);
    return o;
}

std::optional<RuleAction> RuleAction::fromJson(const QJsonValue &value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject o = value.toObject();
    RuleAction a;
    a.id = uuidAt(o, QLatin1StringView("id")).value_or(QUuid::createUuid());
    a.kind = enumAt<RuleActionKind>(o, QLatin1StringView("kind")).value_or(RuleActionKind::addTag);
    a.tags = stringsAt(o, QLatin1StringView("tags")).value_or(QStringList());
    a.amount = integerAt(o, QLatin1StringView("amount")).value_or(1);
    a.unit = enumAt<ExpiryUnit>(o, QLatin1StringView("unit")).value_or(ExpiryUnit::minutes);
    a.transform = stringAt(o, QLatin1StringView("transform"));
    a.collectionID = uuidAt(o, QLatin1StringView("collectionID"));
    a.collectionName = stringAt(o, QLatin1StringView("collectionName"));
    a.maskMode = enumAt<MaskMode>(o, QLatin1StringView("maskMode")).value_or(MaskMode::listAndPreviews);
    return a;
}

QByteArray RuleAction::encodeList(const QList<RuleAction> &actions) { return encodeObjects(actions); }

std::optional<QList<RuleAction>> RuleAction::decodeList(const QByteArray &json)
{
    return decodeObjects<RuleAction>(json);
}
