#include "TransformRowModel.h"

TransformRowModel::TransformRowModel(QObject *parent) : QAbstractListModel(parent) {}

int TransformRowModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : count(); }

QVariant TransformRowModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const TransformRow &r = m_rows[index.row()];
    switch (role) {
    case KeyRole: return r.key;
    case Qt::DisplayRole:
    case TitleRole: return r.title;
    case DetailRole: return r.detail;
    case IconRole: return r.icon;
    case EnabledRole: return r.enabled;
    case HighlightedRole: return r.highlighted;
    case LeadRole: return r.lead;
    case NewBadgeRole: return r.newBadge;
    case MarkRole: return r.mark;
    case MarkCurrentRole: return r.markCurrent;
    case HelpRole: return r.help;
    case TitleBeforeRole: return r.titleBefore;
    case TitleMatchRole: return r.titleMatch;
    case TitleAfterRole: return r.titleAfter;
    case EncodeEnabledRole: return r.encodeEnabled;
    case DecodeEnabledRole: return r.decodeEnabled;
    case EncodeSelectedRole: return r.encodeSelected;
    case DecodeSelectedRole: return r.decodeSelected;
    case EncodeHelpRole: return r.encodeHelp;
    case DecodeHelpRole: return r.decodeHelp;
    default: return {};
    }
}

QHash<int, QByteArray> TransformRowModel::roleNames() const
{
    return {{KeyRole, "key"},
            {TitleRole, "title"},
            {DetailRole, "detail"},
            {IconRole, "symbol"},
            {EnabledRole, "rowEnabled"},
            {HighlightedRole, "highlighted"},
            {LeadRole, "lead"},
            {NewBadgeRole, "newBadge"},
            {MarkRole, "mark"},
            {MarkCurrentRole, "markCurrent"},
            {HelpRole, "help"},
            {TitleBeforeRole, "titleBefore"},
            {TitleMatchRole, "titleMatch"},
            {TitleAfterRole, "titleAfter"},
            {EncodeEnabledRole, "encodeEnabled"},
            {DecodeEnabledRole, "decodeEnabled"},
            {EncodeSelectedRole, "encodeSelected"},
            {DecodeSelectedRole, "decodeSelected"},
            {EncodeHelpRole, "encodeHelp"},
            {DecodeHelpRole, "decodeHelp"}};
}

void TransformRowModel::setRows(const QList<TransformRow> &rows)
{
    if (rows.size() != m_rows.size()) {
        beginResetModel();
        m_rows = rows;
        endResetModel();
        Q_EMIT countChanged();
        return;
    }
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (rows[i] == m_rows[i])
            continue;
        m_rows[i] = rows[i];
        Q_EMIT dataChanged(index(int(i)), index(int(i)));
    }
}
