#include "FileListModel.h"

#include "DetailDisplay.h"
#include "FileTypeIcon.h"
#include "PreviewImageCache.h"

#include <QFileInfo>

using DetailStates::PictureState;

FileListModel::FileListModel(QObject *parent) : QAbstractListModel(parent)
{
    connect(&PreviewImageCache::shared(), &PreviewImageCache::finished, this, &FileListModel::thumbnailFinished);
}

int FileListModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(m_paths.size()); }

QVariant FileListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const QString &path = m_paths.at(index.row());
    const Thumbnail thumbnail = m_thumbnails.value(index.row());
    switch (role) {
    case NameRole:
    case Qt::DisplayRole: {
        const QString name = QFileInfo(path).fileName();
        return name.isEmpty() ? path : name;
    }
    case FolderRole: return DetailDisplay::abbreviatedPath(QFileInfo(path).path());
    case IconSourceRole: return iconSource(QFileInfo(path).suffix());
    case ThumbnailStateRole: return QVariant::fromValue(thumbnail.state);
    case ThumbnailSourceRole:
        return thumbnail.state == PictureState::PictureReady ? PreviewImageCache::source(thumbnail.key) : QString();
    default: return {};
    }
}

// The type's icon, "" where the icon theme has none (the view draws a plain
// document); looked up once per type.
QString FileListModel::iconSource(const QString &extension) const
{
    const QString type = extension.toLower();
    auto known = m_iconSources.constFind(type);
    if (known == m_iconSources.cend())
        known = m_iconSources.insert(type, FileTypeIcon::icon(type, 16).isNull() ? QString() : FileTypeIcon::source(type));
    return *known;
}

QHash<int, QByteArray> FileListModel::roleNames() const
{
    return {{NameRole, "name"},
            {FolderRole, "folder"},
            {IconSourceRole, "iconSource"},
            {ThumbnailStateRole, "thumbnailState"},
            {ThumbnailSourceRole, "thumbnailSource"}};
}

void FileListModel::setFiles(const QString &clipId, const QStringList &paths)
{
    if (clipId == m_clipId && paths == m_paths)
        return;
    const bool countChanges = paths.size() != m_paths.size();
    beginResetModel();
    m_clipId = clipId;
    m_paths = paths;
    m_thumbnails.clear();
    requestThumbnails();
    endResetModel();
    if (countChanges)
        Q_EMIT countChanged();
}

// A changed file gets a new thumbnail; a missing one none.
void FileListModel::requestThumbnails()
{
    for (const QString &path : m_paths.mid(0, thumbnailCount)) {
        const QFileInfo info(path);
        Thumbnail thumbnail;
        if (!info.isFile()) {
            thumbnail.state = PictureState::PictureFailed;
        } else {
            thumbnail.key = QStringLiteral("%1-files-%2-%3-%4")
                                .arg(m_clipId)
                                .arg(m_thumbnails.size())
                                .arg(info.lastModified().toMSecsSinceEpoch())
                                .arg(info.size());
            thumbnail.state = PreviewImageCache::pictureState(
                PreviewImageCache::shared().requestFile(thumbnail.key, path, tileBox));
        }
        m_thumbnails.append(thumbnail);
    }
}

void FileListModel::thumbnailFinished(const QString &key)
{
    if (key.isEmpty())
        return;
    for (qsizetype row = 0; row < m_thumbnails.size(); ++row) {
        Thumbnail &thumbnail = m_thumbnails[row];
        if (thumbnail.key != key)
            continue;
        thumbnail.state = PreviewImageCache::shared().peek(key).isNull() ? PictureState::PictureFailed
                                                                         : PictureState::PictureReady;
        Q_EMIT dataChanged(index(int(row)), index(int(row)), {ThumbnailStateRole, ThumbnailSourceRole});
    }
}
