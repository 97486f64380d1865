#include "SettingsTabListModel.h"

SettingsTabListModel::SettingsTabListModel(Group group, QObject *parent) : QAbstractListModel(parent), m_group(group)
{
    setQuery({});
}

void SettingsTabListModel::setQuery(const QString &query)
{
    QList<SettingsTab> tabs;
    for (SettingsTab tab : SettingsTabs::allCases())
        if (SettingsTabs::isFooter(tab) == (m_group == Group::footer) && SettingsTabs::matches(tab, query))
            tabs.append(tab);
    if (tabs == m_tabs)
        return;
    const bool countChanges = tabs.size() != m_tabs.size();
    beginResetModel();
    m_tabs = tabs;
    endResetModel();
    if (countChanges)
        Q_EMIT countChanged();
}

int SettingsTabListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_tabs.size());
}

QVariant SettingsTabListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const SettingsTab tab = m_tabs.at(index.row());
    switch (role) {
    case TabRole:
        return SettingsTabs::rawValue(tab);
    case TitleRole:
    case Qt::DisplayRole:
        return SettingsTabs::title(tab);
    case SymbolRole:
        return SettingsTabs::symbol(tab);
    default:
        return {};
    }
}

QHash<int, QByteArray> SettingsTabListModel::roleNames() const
{
    return {{TabRole, "tab"}, {TitleRole, "title"}, {SymbolRole, "symbol"}};
}
