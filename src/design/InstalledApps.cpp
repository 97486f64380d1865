#include "InstalledApps.h"

#include <QHash>
#include <QPainter>

namespace InstalledApps {

QString displayName(const QString &name)
{
    for (QLatin1StringView suffix : {QLatin1StringView(".desktop"), QLatin1StringView(".app")}) {
        if (name.endsWith(suffix) && name.size() > suffix.size())
            return name.chopped(suffix.size());
    }
    return name;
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

} // namespace InstalledApps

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
    case NameRole: return InstalledApps::displayName(app.name);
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

std::optional<InstalledApp> ApplicationChooserModel::app(int row) const
{
    if (row < 0 || row >= m_shown.size())
        return std::nullopt;
    const InstalledApp &app = m_shown.at(row);
    return InstalledApp{app.identifier, InstalledApps::displayName(app.name)};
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
    m_icon = bundleID.isEmpty() ? QImage() : InstalledApps::icon(bundleID);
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
