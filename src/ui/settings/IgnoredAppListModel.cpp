#include "IgnoredAppListModel.h"

#include "settings/AppSettings.h"
#include "platform/Workspace.h"

#include <QFile>
#include <QFileInfo>

IgnoredAppListModel::IgnoredAppListModel(AppSettings &settings, QObject *parent)
    : QAbstractListModel(parent), m_settings(&settings)
{
    connect(&settings, &AppSettings::ignoredAppBundleIDsChanged, this, &IgnoredAppListModel::reload);
    m_ids = settings.ignoredApps();
}

void IgnoredAppListModel::reload()
{
    const QStringList ids = m_settings ? m_settings->ignoredApps() : QStringList();
    if (ids == m_ids)
        return;
    const qsizetype before = m_ids.size();
    // The rows of apps that stay are kept (a focused control keeps its focus).
    for (qsizetype i = m_ids.size() - 1; i >= 0; --i) {
        if (ids.contains(m_ids.at(i)))
            continue;
        beginRemoveRows({}, int(i), int(i));
        m_ids.removeAt(i);
        endRemoveRows();
    }
    for (qsizetype i = 0; i < ids.size(); ++i) {
        if (m_ids.contains(ids.at(i)))
            continue;
        const qsizetype at = std::min(i, m_ids.size());
        beginInsertRows({}, int(at), int(at));
        m_ids.insert(at, ids.at(i));
        endInsertRows();
    }
    if (m_ids != ids) {
        beginResetModel();
        m_ids = ids;
        endResetModel();
    }
    if (m_ids.size() != before)
        Q_EMIT countChanged();
}

int IgnoredAppListModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(m_ids.size()); }

QVariant IgnoredAppListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const QString &id = m_ids.at(index.row());
    switch (role) {
    case BundleIDRole:
        return id;
    case NameRole:
    case Qt::DisplayRole:
        return Workspace::shared().applicationName(id).value_or(id);
    default:
        return {};
    }
}

QHash<int, QByteArray> IgnoredAppListModel::roleNames() const
{
    return {{BundleIDRole, "bundleID"}, {NameRole, "name"}};
}

std::optional<QString> IgnoredAppListModel::identifierOfDesktopEntry(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isFile() || info.suffix() != QLatin1String("desktop"))
        return std::nullopt;
    QFile file(path);
    // A desktop entry is a small text file; a large one is no application of ours.
    if (info.size() > 1024 * 1024 || !file.open(QIODevice::ReadOnly | QIODevice::Text))
        return std::nullopt;
    bool inEntry = false;
    bool isApplication = false;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine().trimmed();
        if (line.startsWith('[')) {
            inEntry = line == "[Desktop Entry]";
            continue;
        }
        if (inEntry && line.startsWith("Type") && line.mid(4).trimmed().startsWith('='))
            isApplication = line.mid(line.indexOf('=') + 1).trimmed() == "Application";
    }
    if (!isApplication)
        return std::nullopt;
    // The id is the path below the "applications" folder, "/" written as "-".
    const QString absolute = info.absoluteFilePath();
    const qsizetype at = absolute.lastIndexOf(QStringLiteral("/applications/"));
    QString relative = at >= 0 ? absolute.mid(at + int(sizeof("/applications/")) - 1) : info.fileName();
    relative.chop(int(sizeof(".desktop")) - 1);
    relative.replace(u'/', u'-');
    if (relative.isEmpty())
        return std::nullopt;
    return relative;
}
