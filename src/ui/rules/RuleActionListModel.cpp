#include "RuleActionListModel.h"

#include "RuleWidgets.h"

namespace {

using ActionEditor = RuleActionListModel::Editor;

ActionEditor editorOf(RuleActionKind kind)
{
    switch (kind) {
    case RuleActionKind::addTag: return ActionEditor::Tags;
    case RuleActionKind::addToCollection: return ActionEditor::Collection;
    case RuleActionKind::expire: return ActionEditor::Expire;
    case RuleActionKind::mask: return ActionEditor::Mask;
    case RuleActionKind::changeCase: return ActionEditor::ChangeCase;
    case RuleActionKind::transform: return ActionEditor::Transform;
    default: return ActionEditor::Hint;
    }
}

QString maskTitle(MaskMode mode)
{
    return mode == MaskMode::listOnly ? QStringLiteral("In the list only") : QStringLiteral("In list and previews");
}

} // namespace

QList<TextTransform> RuleActionListModel::transformChoices(RuleActionKind kind)
{
    if (kind == RuleActionKind::changeCase)
        return RuleActionKind::caseTransforms();
    if (kind == RuleActionKind::transform)
        return RuleActionKind::otherTransforms();
    return {};
}

QVariant RuleActionListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const RuleAction &a = m_actions.at(index.row());
    switch (role) {
    case ActionIdRole: return a.id.toString(QUuid::WithoutBraces);
    case KindRole: return a.kind.rawValue();
    case Qt::DisplayRole:
    case TitleRole: return a.kind.title();
    case SymbolRole: return RuleDisplay::symbol(a.kind);
    case TintRole: return QVariant::fromValue(RuleDisplay::colour(RuleDisplay::tint(a.kind)));
    case HintRole: return RuleDisplay::hint(a.kind);
    case EditorRole: return int(editorOf(a.kind));
    case TagsRole: return a.tags;
    case AmountRole: return a.amount;
    case UnitTitleRole: return RuleDisplay::unitLabel(a.unit, a.amount);
    case UnitTitlesRole: {
        QStringList titles;
        for (ExpiryUnit unit : ExpiryUnit::allCases())
            titles.append(RuleDisplay::unitLabel(unit, a.amount));
        return titles;
    }
    case CollectionTitleRole: return a.collectionName.value_or(QStringLiteral("Choose collection\u2026"));
    case MaskTitleRole: return maskTitle(a.maskMode);
    case TransformTitleRole: return RuleDisplay::transformTitle(a.transform);
    case TransformTitlesRole: {
        QStringList titles;
        for (const TextTransform &t : transformChoices(a.kind))
            titles.append(t.displayName());
        return titles;
    }
    case FirstRole: return index.row() == 0;
    case LastRole: return index.row() == m_actions.size() - 1;
    default: return {};
    }
}

QHash<int, QByteArray> RuleActionListModel::roleNames() const
{
    return {
        {ActionIdRole, "actionId"},
        {KindRole, "kind"},
        {TitleRole, "title"},
        {SymbolRole, "symbol"},
        {TintRole, "tint"},
        {HintRole, "hint"},
        {EditorRole, "valueEditor"},
        {TagsRole, "tags"},
        {AmountRole, "amount"},
        {UnitTitleRole, "unitTitle"},
        {UnitTitlesRole, "unitTitles"},
        {CollectionTitleRole, "collectionTitle"},
        {MaskTitleRole, "maskTitle"},
        {TransformTitleRole, "transformTitle"},
        {TransformTitlesRole, "transformTitles"},
        {FirstRole, "first"},
        {LastRole, "last"},
    };
}

void RuleActionListModel::setActions(const QList<RuleAction> &actions) { resetRows(m_actions, actions); }

void RuleActionListModel::append(const RuleAction &action) { appendRow(m_actions, action); }

bool RuleActionListModel::contains(RuleActionKind kind) const
{
    return std::any_of(m_actions.cbegin(), m_actions.cend(), [kind](const RuleAction &a) { return a.kind == kind; });
}

void RuleActionListModel::commitTags(int row, const QString &input)
{
    changeRow(m_actions, row, [&](RuleAction &a) { a.tags = RuleDisplay::committedTags(a.tags, input); });
}

void RuleActionListModel::removeTag(int row, const QString &tag)
{
    changeRow(m_actions, row, [&](RuleAction &a) { a.tags.removeAll(tag); });
}

void RuleActionListModel::setAmount(int row, qint64 amount)
{
    changeRow(m_actions, row, [&](RuleAction &a) { a.amount = amount; });
}

void RuleActionListModel::setUnit(int row, int unitIndex)
{
    const QList<ExpiryUnit> units = ExpiryUnit::allCases();
    if (unitIndex < 0 || unitIndex >= units.size())
        return;
    changeRow(m_actions, row, [&](RuleAction &a) { a.unit = units.at(unitIndex); });
}

void RuleActionListModel::setMaskMode(int row, int modeIndex)
{
    const QList<MaskMode> modes = MaskMode::allCases();
    if (modeIndex < 0 || modeIndex >= modes.size())
        return;
    changeRow(m_actions, row, [&](RuleAction &a) { a.maskMode = modes.at(modeIndex); });
}

void RuleActionListModel::setTransform(int row, int transformIndex)
{
    changeRow(m_actions, row, [&](RuleAction &a) {
        const QList<TextTransform> choices = transformChoices(a.kind);
        if (transformIndex >= 0 && transformIndex < choices.size())
            a.transform = choices.at(transformIndex).rawValue();
    });
}

void RuleActionListModel::setCollection(int row, const QString &collectionId, const QString &name)
{
    const QUuid id = QUuid::fromString(collectionId);
    if (id.isNull())
        return;
    changeRow(m_actions, row, [&](RuleAction &a) {
        a.collectionID = id;
        a.collectionName = name;
    });
}

void RuleActionListModel::remove(int row) { removeRowAt(m_actions, row); }

int RuleActionListModel::indexOf(const QString &actionId) const
{
    const QUuid id = QUuid::fromString(actionId);
    if (id.isNull())
        return -1;
    const auto it = std::find_if(m_actions.cbegin(), m_actions.cend(), [&id](const RuleAction &a) { return a.id == id; });
    return it == m_actions.cend() ? -1 : int(it - m_actions.cbegin());
}

bool RuleActionListModel::move(const QString &actionId, int target)
{
    const int from = indexOf(actionId);
    if (from < 0)
        return false;
    const int gap = qBound(0, target, count());
    if (gap == from || gap == from + 1)
        return true;
    // Qt's move takes the gap in the list before the row is taken out.
    beginMoveRows({}, from, from, {}, gap);
    m_actions.move(from, from < gap ? gap - 1 : gap);
    endMoveRows();
    Q_EMIT dataChanged(index(0), index(count() - 1), {FirstRole, LastRole});
    Q_EMIT edited();
    return true;
}
