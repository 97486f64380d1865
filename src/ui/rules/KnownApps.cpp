#include "KnownApps.h"

#include "store/ClipboardItem.h"

#include <QSet>

namespace KnownApps {

QList<KnownApp> from(const QList<std::shared_ptr<ClipboardItem>> &items, qsizetype limit)
{
    QList<KnownApp> out;
    QSet<QString> seen;
    for (const auto &item : items) {
        if (out.size() >= limit)
            break;
        const std::optional<QString> id = item->sourceAppBundleID();
        if (!id || id->isEmpty() || seen.contains(*id))
            continue;
        seen.insert(*id);
        QString name;
        if (const std::optional<QString> recorded = item->sourceAppName())
            name = *recorded;
        else if (const std::optional<QString> installed = Workspace::shared().applicationName(*id))
            name = InstalledApps::displayName(*installed);
        else
            name = *id;
        out.append({*id, name});
    }
    return out;
}

} // namespace KnownApps

// --- KnownAppsModel ---

int KnownAppsModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(m_apps.size()); }

QVariant KnownAppsModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const KnownApp &app = m_apps.at(index.row());
    switch (role) {
    case BundleIDRole: return app.bundleID;
    case Qt::DisplayRole:
    case NameRole: return app.name;
    case SelectedRole: return m_selected.contains(app.bundleID);
    default: return {};
    }
}

QHash<int, QByteArray> KnownAppsModel::roleNames() const
{
    return {{BundleIDRole, "bundleID"}, {NameRole, "name"}, {SelectedRole, "selected"}};
}

void KnownAppsModel::setApps(const QList<KnownApp> &apps, const QSet<QString> &selected)
{
    const int before = count();
    beginResetModel();
    m_apps = apps;
    m_selected = selected;
    endResetModel();
    if (count() != before)
        Q_EMIT countChanged();
}
