#include "RuleWidgets.h"

#include "store/ClipboardType.h"
#include "platform/base/SymbolName.h"
#include "platform/base/Text.h"
#include "analysis/TextTransform.h"

QString ordinal(qint64 n)
{
    // C++ remainders keep the sign, so 0 and negative numbers take "th".
    const qint64 lastTwo = n % 100;
    const qint64 last = n % 10;
    QLatin1StringView suffix("th");
    if (lastTwo < 11 || lastTwo > 13) {
        if (last == 1)
            suffix = QLatin1StringView("st");
        else if (last == 2)
            suffix = QLatin1StringView("nd");
        else if (last == 3)
            suffix = QLatin1StringView("rd");
    }
    return QString::number(n) + suffix;
}

namespace RuleDisplay {

QString symbol(RuleActionKind kind)
{
    switch (kind) {
    case RuleActionKind::addTag: return SymbolName("tag");
    case RuleActionKind::pin: return SymbolName("pin");
    case RuleActionKind::addToCollection: return SymbolName("folder.badge.plus");
    case RuleActionKind::expire: return SymbolName("timer");
    case RuleActionKind::deleteAfterPaste: return SymbolName("doc.on.clipboard");
    case RuleActionKind::dontSave: return SymbolName("nosign");
    case RuleActionKind::mask: return SymbolName("eye.slash");
    case RuleActionKind::excludeFromSync: return SymbolName("icloud.slash");
    case RuleActionKind::hideFromPopover: return SymbolName("menubar.rectangle");
    case RuleActionKind::stripFormatting: return SymbolName("textformat");
    case RuleActionKind::trimWhitespace: return SymbolName("arrow.right.and.line.vertical.and.arrow.left");
    case RuleActionKind::stripTracking: return SymbolName("link");
    case RuleActionKind::changeCase: return SymbolName("textformat.size");
    case RuleActionKind::transform: return SymbolName("wand.and.stars");
    }
    return {};
}

QString hint(RuleActionKind kind)
{
    switch (kind) {
    case RuleActionKind::pin: return QStringLiteral("Kept at the top of history");
    case RuleActionKind::deleteAfterPaste: return QStringLiteral("Removed once you paste it");
    case RuleActionKind::dontSave: return QStringLiteral("Never stored. Stops later actions");
    case RuleActionKind::excludeFromSync: return QStringLiteral("A mark kept with the clip and in its exports");
    case RuleActionKind::hideFromPopover: return QStringLiteral("Still listed in the history window");
    case RuleActionKind::stripFormatting: return QStringLiteral("Rich text becomes plain text");
    case RuleActionKind::trimWhitespace: return QStringLiteral("Removes leading and trailing spaces");
    case RuleActionKind::stripTracking: return QStringLiteral("Removes utm_, fbclid, gclid\u2026");
    default: return {};
    }
}

RuleTint tint(RuleActionKind kind)
{
    switch (kind) {
    case RuleActionKind::addTag:
    case RuleActionKind::addToCollection: return RuleTint::blue;
    case RuleActionKind::pin: return RuleTint::green;
    case RuleActionKind::expire:
    case RuleActionKind::deleteAfterPaste: return RuleTint::yellow;
    case RuleActionKind::dontSave: return RuleTint::red;
    case RuleActionKind::mask:
    case RuleActionKind::excludeFromSync:
    case RuleActionKind::hideFromPopover: return RuleTint::gray;
    default: return RuleTint::purple;
    }
}

RuleTint tint(DetectorKind kind)
{
    switch (kind) {
    case DetectorKind::password: return RuleTint::accent;
    case DetectorKind::apiKey: return RuleTint::yellow;
    case DetectorKind::creditCard: return RuleTint::red;
    case DetectorKind::oneTimeCode:
    case DetectorKind::trackingURL: return RuleTint::purple;
    case DetectorKind::email:
    case DetectorKind::phone: return RuleTint::blue;
    case DetectorKind::iban: return RuleTint::green;
    default: return RuleTint::gray;
    }
}

QBTint::Tint colour(RuleTint tint)
{
    switch (tint) {
    case RuleTint::accent: break;
    case RuleTint::yellow: return QBTint::Tint::Yellow;
    case RuleTint::red: return QBTint::Tint::Red;
    case RuleTint::purple: return QBTint::Tint::Purple;
    case RuleTint::blue: return QBTint::Tint::Blue;
    case RuleTint::green: return QBTint::Tint::Green;
    case RuleTint::gray: return QBTint::Tint::Gray;
    }
    return QBTint::Tint::Accent;
}

QString glyphName(const DetectorGlyph &glyph)
{
    return glyph.isPassword() ? QStringLiteral("password") : glyph.symbolName();
}

QString fieldTitle(ConditionField field)
{
    switch (field) {
    case ConditionField::content: return QStringLiteral("Content");
    case ConditionField::text: return QStringLiteral("Text");
    case ConditionField::length: return QStringLiteral("Text length");
    case ConditionField::sourceApp: return QStringLiteral("Source app");
    case ConditionField::website: return QStringLiteral("Website");
    case ConditionField::contentType: return QStringLiteral("Content type");
    case ConditionField::size: return QStringLiteral("Size");
    case ConditionField::time: return QStringLiteral("Time copied");
    }
    return {};
}

QString operatorTitle(ConditionOp op)
{
    switch (op) {
    case ConditionOp::is: return QStringLiteral("is");
    case ConditionOp::isNot: return QStringLiteral("is not");
    case ConditionOp::contains: return QStringLiteral("contains");
    case ConditionOp::notContains: return QStringLiteral("doesn't contain");
    case ConditionOp::matches: return QStringLiteral("matches");
    case ConditionOp::notMatches: return QStringLiteral("doesn't match");
    case ConditionOp::between: return QStringLiteral("is between");
    case ConditionOp::notBetween: return QStringLiteral("is not between");
    }
    return {};
}

QString contentTypeTitle(const QString &rawValue)
{
    if (const auto type = ClipboardTypes::fromRawValue(rawValue))
        return ClipboardTypes::displayName(*type);
    return QStringLiteral("Choose\u2026");
}

QString rangeUnit(ConditionField field)
{
    switch (field) {
    case ConditionField::length: return QStringLiteral("chars");
    case ConditionField::size: return QStringLiteral("KB");
    case ConditionField::time: return QStringLiteral("h");
    default: return {};
    }
}

qint64 rangeLowest(ConditionField) { return 0; }

qint64 rangeHighest(ConditionField field)
{
    switch (field) {
    case ConditionField::length: return 100000;
    case ConditionField::size: return 1000000;
    case ConditionField::time: return 24;
    default: return 0;
    }
}

QString unitLabel(ExpiryUnit unit, qint64 amount)
{
    QString label;
    switch (unit) {
    case ExpiryUnit::minutes: label = QStringLiteral("minute"); break;
    case ExpiryUnit::hours: label = QStringLiteral("hour"); break;
    case ExpiryUnit::days: label = QStringLiteral("day"); break;
    }
    return amount == 1 ? label : label + u's';
}

QString transformTitle(const std::optional<QString> &transform)
{
    if (transform) {
        if (const auto t = TextTransform::fromRawValue(*transform))
            return t->displayName();
    }
    return QStringLiteral("Choose\u2026");
}

QStringList committedTags(QStringList tags, const QString &input)
{
    constexpr qsizetype maxCharacters = 30;
    for (const QString &raw : input.split(u',', Qt::SkipEmptyParts)) {
        const QString piece = Text::trimmed(raw);
        if (piece.isEmpty() || Text::characterCount(piece) > maxCharacters)
            continue;
        const QString lower = piece.toLower();
        const bool present = std::any_of(tags.cbegin(), tags.cend(),
                                         [&lower](const QString &tag) { return tag.toLower() == lower; });
        if (!present)
            tags.append(piece);
    }
    return tags;
}

} // namespace RuleDisplay

// --- RuleNumberText ---

namespace {

// The text as a base-10 integer of ASCII digits; nothing when it is empty,
// holds anything else or does not fit.
std::optional<qint64> readInteger(const QString &text)
{
    if (text.isEmpty())
        return std::nullopt;
    for (QChar c : text) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
    }
    bool ok = false;
    const qint64 n = text.toLongLong(&ok, 10);
    if (!ok)
        return std::nullopt;
    return n;
}

} // namespace

void RuleNumberText::setValue(qint64 value)
{
    if (value == m_value)
        return;
    m_value = value;
    Q_EMIT valueChanged();
    if (readInteger(m_text) != m_value)
        showValue();
}

void RuleNumberText::setMinimum(qint64 minimum)
{
    if (minimum == m_minimum)
        return;
    m_minimum = minimum;
    Q_EMIT rangeChanged();
}

void RuleNumberText::setMaximum(qint64 maximum)
{
    if (maximum == m_maximum)
        return;
    m_maximum = maximum;
    Q_EMIT rangeChanged();
}

void RuleNumberText::edit(const QString &typed)
{
    QString numerals;
    numerals.reserve(typed.size());
    for (QChar c : typed) {
        if (c.isNumber())
            numerals.append(c);
    }
    const bool changed = numerals != m_text;
    m_text = numerals;
    // The view shows what was typed; tell it whenever that is not what is kept.
    if (changed || numerals != typed)
        Q_EMIT textChanged();
    const std::optional<qint64> number = readInteger(m_text);
    if (!number)
        return;
    const qint64 clamped = qMin(qMax(*number, m_minimum), m_maximum);
    if (clamped == m_value)
        return;
    setValue(clamped);
    Q_EMIT valueEdited(clamped);
}

void RuleNumberText::focusLost() { showValue(); }

void RuleNumberText::showValue()
{
    const QString digits = QString::number(m_value);
    if (digits == m_text)
        return;
    m_text = digits;
    Q_EMIT textChanged();
}
