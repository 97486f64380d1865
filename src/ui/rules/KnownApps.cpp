#include "KnownApps.h"

#include "ClipboardItem.h"

#include <QHash>
#include <QPainter>
#include <QSet>

namespace KnownApps {

QString displayName(const QString &name)
{
    for (QLatin1StringView suffix : {QLatin1StringView(".desktop"), QLatin1StringView(".app")}) {
        if (name.endsWith(suffix) && name.size() > suffix.size())
            return name.chopped(suffix.size());
    }
    return name;
}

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
            name = displayName(*installed);
        else
            name = *id;
        out.append({*id, name});
    }
    return out;
}

QImage icon(const QString &bundleID)
{
    // Main thread only; apps once found keep their first icon.
    static QHash<QString, QImage> cache;
    if (const auto it = cache.constFind(bundleID); it != cache.cend())
        return *it;
    const QImage image = Workspace::shared().iconForIdentifier(bundleID, 64);
    if (!image.isNull())
        cache.insert(bundleID, image);
    return image;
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

// --- ApplicationChooserModel ---

int ApplicationChooserModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_shown.size());
}

QVariant ApplicationChooserModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const InstalledApp &app = m_shown.at(index.row());
    switch (role) {
    case BundleIDRole: return app.identifier;
    case Qt::DisplayRole:
    case NameRole: return KnownApps::displayName(app.name);
    default: return {};
    }
}

QHash<int, QByteArray> ApplicationChooserModel::roleNames() const
{
    return {{BundleIDRole, "bundleID"}, {NameRole, "name"}};
}

void ApplicationChooserModel::setQuery(const QString &query)
{
    if (query == m_query)
        return;
    m_query = query;
    Q_EMIT queryChanged();
    refilter();
}

void ApplicationChooserModel::reload()
{
    m_all = Workspace::shared().installedApplications();
    if (!m_query.isEmpty()) {
        m_query.clear();
        Q_EMIT queryChanged();
    }
    refilter();
}

std::optional<KnownApp> ApplicationChooserModel::app(int row) const
{
    if (row < 0 || row >= m_shown.size())
        return std::nullopt;
    const InstalledApp &app = m_shown.at(row);
    return KnownApp{app.identifier, KnownApps::displayName(app.name)};
}

void ApplicationChooserModel::refilter()
{
    const int before = count();
    const QString query = m_query.trimmed();
    beginResetModel();
    m_shown.clear();
    for (const InstalledApp &app : std::as_const(m_all)) {
        if (query.isEmpty() || app.name.contains(query, Qt::CaseInsensitive)
            || app.identifier.contains(query, Qt::CaseInsensitive))
            m_shown.append(app);
    }
    endResetModel();
    if (count() != before)
        Q_EMIT countChanged();
}

// --- AppIconImage ---

AppIconImage::AppIconImage(QQuickItem *parent) : QQuickPaintedItem(parent) { setAntialiasing(true); }

void AppIconImage::setBundleID(const QString &bundleID)
{
    if (bundleID == m_bundleID)
        return;
    m_bundleID = bundleID;
    m_icon = bundleID.isEmpty() ? QImage() : KnownApps::icon(bundleID);
    Q_EMIT bundleIDChanged();
    update();
}

void AppIconImage::paint(QPainter *painter)
{
    if (m_icon.isNull())
        return;
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawImage(QRectF(0, 0, width(), height()), m_icon);
}
