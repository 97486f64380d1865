#pragma once

#include "RuleDraftListModel.h"
#include "rules/RuleModel.h"

#include <QtQml/qqmlregistration.h>

class SmartCollection;

// The actions of the draft being edited, in run order, one row each, with
// what its row shows and the edits its editor makes.
class RuleActionListModel : public RuleDraftListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the rule editor.")
public:
    enum Role {
        ActionIdRole = Qt::UserRole + 1,
        KindRole,             // the kind's case name
        TitleRole,            // "Expire after"
        SymbolRole,
        TintRole,
        HintRole,             // the line shown in place of an editor; empty for kinds with one
        EditorRole,           // an Editor
        TagsRole,
        AmountRole,
        UnitTitleRole,        // "day", "days"
        UnitTitlesRole,       // the unit menu for the current amount
        CollectionTitleRole,  // the collection's name, or "Choose collection…"
        MaskTitleRole,
        TransformTitleRole,   // "lowercase", or "Choose…"
        TransformTitlesRole,  // the transform menu
        FirstRole,
        LastRole,
    };
    Q_ENUM(Role)
    // The editor an action's value is set with; Hint: a line, no editor.
    enum class Editor { Tags, Collection, Expire, Mask, ChangeCase, Transform, Hint };
    Q_ENUM(Editor)

    explicit RuleActionListModel(QObject *parent = nullptr) : RuleDraftListModel(parent) {}

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const override { return int(m_actions.size()); }
    const QList<RuleAction> &actions() const { return m_actions; }
    void setActions(const QList<RuleAction> &actions);
    void append(const RuleAction &action);
    bool contains(RuleActionKind kind) const;
    // The row of the action with this id, or -1.
    int indexOf(const QString &actionId) const;

    // The tag field: what was typed is committed as tags, or one chip goes
    // (every tag exactly equal to it).
    Q_INVOKABLE void commitTags(int row, const QString &input);
    Q_INVOKABLE void removeTag(int row, const QString &tag);
    Q_INVOKABLE void setAmount(int row, qint64 amount);
    Q_INVOKABLE void setUnit(int row, int unitIndex);
    Q_INVOKABLE void setMaskMode(int row, int modeIndex);
    // An index into the row's transform menu.
    Q_INVOKABLE void setTransform(int row, int transformIndex);
    Q_INVOKABLE void setCollection(int row, const QString &collectionId, const QString &name);
    Q_INVOKABLE void remove(int row);
    // Moves the action with this id to gap `target` (0 before the first row,
    // count after the last; clamped). The gaps beside it change nothing.
    // False when no action has the id.
    Q_INVOKABLE bool move(const QString &actionId, int target);

    // The choices of a changeCase or transform action's menu.
    static QList<TextTransform> transformChoices(RuleActionKind kind);

protected:
    QList<int> placeRoles() const override { return {FirstRole, LastRole}; }

private:
    QList<RuleAction> m_actions;
};
