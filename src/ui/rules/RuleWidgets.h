#pragma once

// The small pieces the rule views share: ordinals, the symbols, hints and
// tints of action kinds and detectors, the number field's text rules and the
// tag field's commit.

#include "rules/RuleModel.h"
#include "design/QBTint.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

// "1st", "2nd", "3rd", "4th", "11th", "21st", "111th"; 0 and negative
// numbers take "th".
QString ordinal(qint64 n);

namespace RuleDisplay {

// The system symbol of an action kind.
QString symbol(RuleActionKind kind);
// The line shown in place of an editor; empty for the kinds that have one.
QString hint(RuleActionKind kind);
// The tile tint of an action row.
RuleTint tint(RuleActionKind kind);
// The tint of a content condition's glyph.
RuleTint tint(DetectorKind kind);
// The design colour of a rule tint, as the views draw it.
QBTint::Tint colour(RuleTint tint);
// The icon of a glyph for the views: "password" for the password mark, else
// the symbol name.
QString glyphName(const DetectorGlyph &glyph);

// The titles of a condition's field, operator and content type ("Text
// length", "doesn't contain", "Rich Text").
QString fieldTitle(ConditionField field);
QString operatorTitle(ConditionOp op);
QString contentTypeTitle(const QString &rawValue);  // "Choose…" for an unknown one
// The unit of a range editor ("chars", "KB", "h") and the bounds it allows.
QString rangeUnit(ConditionField field);
qint64 rangeLowest(ConditionField field);
qint64 rangeHighest(ConditionField field);

// "minute" or "minutes", … by the amount.
QString unitLabel(ExpiryUnit unit, qint64 amount);
// The display name of a stored transform, "Choose…" when it names none.
QString transformTitle(const std::optional<QString> &transform);

// Adds the tags typed into a tag field to `tags`: the input is split at
// commas, each piece trimmed; empty pieces, pieces longer than 30 characters
// and tags already present (ignoring case) are skipped.
QStringList committedTags(QStringList tags, const QString &input);

} // namespace RuleDisplay

// The text of an integer field and the value it edits: only numerals are
// kept, an empty text leaves the value alone, a number is clamped into
// [minimum, maximum] and written at once; on leaving, the value's digits
// come back.
class RuleNumberText : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // Set by the view from the bound value; a change from outside replaces
    // the text unless it already reads as that value. QML has no 64-bit
    // integer type: the view hands whole numbers as doubles.
    Q_PROPERTY(double value READ value WRITE setValue NOTIFY valueChanged)
    Q_PROPERTY(double minimum READ minimum WRITE setMinimum NOTIFY rangeChanged)
    Q_PROPERTY(double maximum READ maximum WRITE setMaximum NOTIFY rangeChanged)
    Q_PROPERTY(QString text READ text NOTIFY textChanged)
public:
    using QObject::QObject;

    qint64 value() const { return m_value; }
    void setValue(qint64 value);
    qint64 minimum() const { return m_minimum; }
    void setMinimum(qint64 minimum);
    qint64 maximum() const { return m_maximum; }
    void setMaximum(qint64 maximum);
    QString text() const { return m_text; }

    // The user changed the text to `typed`.
    Q_INVOKABLE void edit(const QString &typed);
    // The field lost the focus.
    Q_INVOKABLE void focusLost();

Q_SIGNALS:
    void valueChanged();
    void rangeChanged();
    // Also when the view shows a text that was not kept (a letter typed).
    void textChanged();
    // The user's typing set a new value, for the view to store.
    void valueEdited(double value);

private:
    void showValue();

    qint64 m_value = 0;
    qint64 m_minimum = 0;
    qint64 m_maximum = 0;
    QString m_text = QStringLiteral("0");
};
