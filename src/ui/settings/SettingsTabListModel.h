#pragma once

#include "SettingsTab.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

// One group of sidebar rows (the main tabs, or the footer's About) that
// match the search: roles `tab` (raw value), `title` and `symbol`.
class SettingsTabListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the settings view model.")
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    enum Role { TabRole = Qt::UserRole + 1, TitleRole, SymbolRole };
    enum class Group { main, footer };

    explicit SettingsTabListModel(Group group, QObject *parent = nullptr);

    int count() const { return int(m_tabs.size()); }
    SettingsTab tabAt(int row) const { return m_tabs.at(row); }
    // Shows the group's tabs that match `query`, in their order.
    void setQuery(const QString &query);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void countChanged();

private:
    Group m_group;
    QList<SettingsTab> m_tabs;
};
