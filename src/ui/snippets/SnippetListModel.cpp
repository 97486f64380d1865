#include "SnippetListModel.h"

SnippetListModel::SnippetListModel(QObject *parent) : QAbstractListModel(parent) {}

void SnippetListModel::setGroups(const QList<SnippetText::Group> &groups)
{
    const int before = int(m_rows.size());
    beginResetModel();
    m_rows.clear();
    for (const SnippetText::Group &g : groups) {
        m_rows.append({g.key, nullptr});
        for (const SnippetPtr &s : g.snippets)
            m_rows.append({{}, s});
    }
    endResetModel();
    if (before != m_rows.size())
        Q_EMIT countChanged();
}

void SnippetListModel::setSelectedId(const QUuid &id)
{
    if (id == m_selected)
        return;
    const QUuid old = m_selected;
    m_selected = id;
    for (int i = 0; i < m_rows.size(); ++i) {
        const SnippetPtr &s = m_rows.at(i).snippet;
        if (s && (s->id() == old || s->id() == id))
            Q_EMIT dataChanged(index(i), index(i), {SelectedRole});
    }
}

int SnippetListModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(m_rows.size()); }

QVariant SnippetListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Row &row = m_rows.at(index.row());
    const Snippet *s = row.snippet.get();
    switch (role) {
    case RowKindRole: return QVariant::fromValue(s ? RowKind::SnippetRow : RowKind::HeaderRow);
    case SnippetIdRole: return s ? s->id().toString(QUuid::WithoutBraces) : QString();
    case TitleRole: return s ? SnippetText::rowTitle(s->title()) : row.header;
    case ContentLineRole: return s ? SnippetText::rowContent(s->content()) : QString();
    case PinnedRole: return s && s->isPinned();
    case SlotTextRole: return s ? SnippetText::slotText(s->shortcutIndex()) : QString();
    case SelectedRole: return s && !m_selected.isNull() && s->id() == m_selected;
    default: return {};
    }
}

QHash<int, QByteArray> SnippetListModel::roleNames() const
{
    return {{RowKindRole, "rowKind"},     {SnippetIdRole, "snippetId"},     {TitleRole, "title"},
            {ContentLineRole, "contentLine"}, {PinnedRole, "pinned"},       {SlotTextRole, "slotText"},
            {SelectedRole, "selected"}};
}
