#pragma once

#include "RuleDraftListModel.h"
#include "rules/RuleModel.h"

#include <QtQml/qqmlregistration.h>

// The conditions of the draft being edited, one row each, with what its row
// shows and the edits its controls make.
class RuleConditionListModel : public RuleDraftListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the rule editor.")
public:
    enum Role {
        ConditionIdRole = Qt::UserRole + 1,
        FieldTitleRole,      // "Text length"
        OperatorTitleRole,   // "is between"
        OperatorTitlesRole,  // the operators the field offers
        EditorRole,          // an Editor
        DetectorTitleRole,   // "Password", or "Choose…" without a detector
        DetectorGlyphRole,   // "password", a symbol name, or empty without a detector
        DetectorTintRole,
        TextRole,
        PlaceholderRole,
        MonoRole,            // a pattern field
        InvalidRole,         // a pattern that does not compile
        MinimumRole,
        MaximumRole,
        UnitRole,            // "chars", "KB", "h"
        LowestRole,          // the bounds a range editor allows
        HighestRole,
        AppsTitleRole,       // "Choose app…", "Firefox", "Firefox +2"
        FirstAppRole,        // identifier of the first application, or empty
        ContentTypeTitleRole,
        DetectorMenuTitleRole, // the detector as its menu entry reads, or empty
    };
    Q_ENUM(Role)
    // The editor a condition's value is set with.
    enum class Editor { Detector, Text, Range, App, Website, ContentType };
    Q_ENUM(Editor)

    explicit RuleConditionListModel(QObject *parent = nullptr) : RuleDraftListModel(parent) {}

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const override { return int(m_conditions.size()); }
    const QList<RuleCondition> &conditions() const { return m_conditions; }
    void setConditions(const QList<RuleCondition> &conditions);
    void append(const RuleCondition &condition);

    // The field menu: another field replaces the condition with that field's
    // blank one under the same id; the same field changes nothing.
    Q_INVOKABLE void setField(int row, int fieldIndex);
    // An index into the field's own operators.
    Q_INVOKABLE void setOperator(int row, int operatorIndex);
    // An index into DetectorKind::allCases().
    Q_INVOKABLE void setDetector(int row, int detectorIndex);
    Q_INVOKABLE void setText(int row, const QString &text);
    Q_INVOKABLE void setMinimum(int row, qint64 value);
    Q_INVOKABLE void setMaximum(int row, qint64 value);
    // An index into the six content types.
    Q_INVOKABLE void setContentType(int row, int typeIndex);
    // The application menu: a chosen application goes, another is appended.
    Q_INVOKABLE void toggleApp(int row, const QString &bundleID, const QString &name);
    // An application chosen from the installed ones; nothing when present.
    Q_INVOKABLE void addApp(int row, const QString &bundleID, const QString &name);
    Q_INVOKABLE void remove(int row);

    // The title of an application menu for these applications.
    static QString appsTitle(const QList<RuleAppRef> &apps);
    // A pattern that does not compile, under an operator that takes one.
    static bool hasInvalidPattern(const RuleCondition &condition);

private:
    QList<RuleCondition> m_conditions;
};
