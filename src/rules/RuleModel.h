#pragma once

// The parts a rule is made of: conditions and actions with their small
// enumerations, and their JSON form inside the stored rule. Plain values.

#include "analysis/DetectorKind.h"
#include "platform/base/SymbolName.h"
#include "analysis/TextTransform.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QUuid>

#include <optional>

class ConditionOp
{
public:
    enum Value : quint8 { is, isNot, contains, notContains, matches, notMatches, between, notBetween };

    constexpr ConditionOp(Value v = is) : m_value(v) {}
    constexpr operator Value() const { return m_value; }

    QString rawValue() const;
    // True for the four negative forms.
    bool isNegated() const;

    static std::optional<ConditionOp> fromRawValue(QStringView raw);
    static QList<ConditionOp> allCases();

private:
    Value m_value;
};

class ConditionField
{
public:
    enum Value : quint8 { content, text, length, sourceApp, website, contentType, size, time };

    constexpr ConditionField(Value v = text) : m_value(v) {}
    constexpr operator Value() const { return m_value; }

    QString rawValue() const;
    // The operators the field offers; the first is its default.
    QList<ConditionOp> operators() const;

    static std::optional<ConditionField> fromRawValue(QStringView raw);
    static QList<ConditionField> allCases();

private:
    Value m_value;
};

class ExpiryUnit
{
public:
    enum Value : quint8 { minutes, hours, days };

    constexpr ExpiryUnit(Value v = minutes) : m_value(v) {}
    constexpr operator Value() const { return m_value; }

    QString rawValue() const;
    qint64 seconds() const;

    static std::optional<ExpiryUnit> fromRawValue(QStringView raw);
    static QList<ExpiryUnit> allCases();

private:
    Value m_value;
};

class MaskMode
{
public:
    enum Value : quint8 { listAndPreviews, listOnly };

    constexpr MaskMode(Value v = listAndPreviews) : m_value(v) {}
    constexpr operator Value() const { return m_value; }

    // Also the text a mask action writes into the clip's maskMode.
    QString rawValue() const;

    static std::optional<MaskMode> fromRawValue(QStringView raw);
    static QList<MaskMode> allCases();

private:
    Value m_value;
};

class RuleActionKind
{
public:
    enum Value : quint8 {
        addTag,
        pin,
        addToCollection,
        expire,
        deleteAfterPaste,
        dontSave,
        mask,
        excludeFromSync,
        hideFromPopover,
        stripFormatting,
        trimWhitespace,
        stripTracking,
        changeCase,
        transform,
    };

    constexpr RuleActionKind(Value v = addTag) : m_value(v) {}
    constexpr operator Value() const { return m_value; }

    QString rawValue() const;
    QString id() const { return rawValue(); }
    QString title() const;

    static std::optional<RuleActionKind> fromRawValue(QStringView raw);
    static QList<RuleActionKind> allCases();

    // The choices of a changeCase action.
    static const QList<TextTransform> &caseTransforms();
    // The choices of a transform action: every transform but the case
    // transforms and the two that are actions of their own.
    static QList<TextTransform> otherTransforms();

private:
    Value m_value;
};

// The colour family of a preset tile or rule row.
class RuleTint
{
public:
    enum Value : quint8 { accent, yellow, red, purple, blue, green, gray };

    constexpr RuleTint(Value v = accent) : m_value(v) {}
    constexpr operator Value() const { return m_value; }

    QString rawValue() const;
    static QList<RuleTint> allCases();

private:
    Value m_value;
};

// The icon of a detector, preset or menu entry: a system symbol, or the
// dedicated password mark the rule views draw.
class DetectorGlyph
{
public:
    static DetectorGlyph symbol(SymbolName name);
    static DetectorGlyph password();

    bool isPassword() const { return m_password; }
    // The symbol name; empty for the password mark.
    QString symbolName() const { return m_symbol; }

    bool operator==(const DetectorGlyph &) const = default;

private:
    bool m_password = false;
    QString m_symbol;
};

// The glyph of each detector.
DetectorGlyph glyph(DetectorKind kind);

// An application named by a source-app condition.
struct RuleAppRef {
    QString bundleID;
    QString name;  // shown in summaries, compared by the matcher

    bool operator==(const RuleAppRef &) const = default;

    QJsonObject toJson() const;
    // Strict: both keys must be strings.
    static std::optional<RuleAppRef> fromJson(const QJsonValue &value);
};
size_t qHash(const RuleAppRef &app, size_t seed = 0);

// An application the rule editor offers for a source-app condition.
struct KnownApp {
    QString bundleID;
    QString name;

    bool operator==(const KnownApp &) const = default;
};
size_t qHash(const KnownApp &app, size_t seed = 0);

struct RuleCondition {
    QUuid id;
    ConditionField field = ConditionField::text;
    ConditionOp op = ConditionOp::contains;
    std::optional<DetectorKind> detector;
    QString text;
    qint64 min = 0;
    qint64 max = 0;
    QList<RuleAppRef> apps;
    QString contentType;  // a ClipboardType raw value, kept as written

    bool operator==(const RuleCondition &) const = default;

    // A new condition for the field with a fresh id and the field's defaults.
    static RuleCondition blank(ConditionField field);

    QJsonObject toJson() const;
    // Lenient: a missing or unreadable key takes its default. Nothing only
    // when the value is not an object.
    static std::optional<RuleCondition> fromJson(const QJsonValue &value);

    static QByteArray encodeList(const QList<RuleCondition> &conditions);
    // Nothing when the bytes are not a JSON array of objects.
    static std::optional<QList<RuleCondition>> decodeList(const QByteArray &json);
};

struct RuleAction {
    QUuid id;
    RuleActionKind kind = RuleActionKind::addTag;
    QStringList tags;
    qint64 amount = 1;  // below 1 counts as 1 wherever it is applied or shown
    ExpiryUnit unit = ExpiryUnit::minutes;
    std::optional<QString> transform;  // a TextTransform identifier
    std::optional<QUuid> collectionID;
    std::optional<QString> collectionName;
    MaskMode maskMode = MaskMode::listAndPreviews;

    bool operator==(const RuleAction &) const = default;

    // A new action of the kind with a fresh id and the kind's defaults.
    static RuleAction blank(RuleActionKind kind);

    // The action's short text in rule summaries (defined with the summaries).
    QString summary() const;

    QJsonObject toJson() const;
    static std::optional<RuleAction> fromJson(const QJsonValue &value);

    static QByteArray encodeList(const QList<RuleAction> &actions);
    static std::optional<QList<RuleAction>> decodeList(const QByteArray &json);
};
