#pragma once

#include "DetailStates.h"

#include <QAbstractListModel>
#include <QHash>
#include <QList>
#include <QSize>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

// The files of a clip of several files, one row each: the file's name, its
// folder (the home folder written "~"), the icon of its type, and for the
// first `thumbnailCount` files their thumbnail, decoded off the main thread
// (PreviewImageCache); a row redraws when its thumbnail is ready. Nothing is
// read of a file before its row is asked for, so a clip of thousands of
// files costs the rows on screen. Main thread only.
class FileListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the detail pane.")
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)

public:
    enum Role {
        NameRole = Qt::UserRole + 1,
        FolderRole,
        IconSourceRole,       // the file type's icon (FileTypeIcon)
        ThumbnailStateRole,   // a DetailStates::PictureState; NoPicture past the first few
        ThumbnailSourceRole,  // the thumbnail's image source once ready, else ""
    };
    Q_ENUM(Role)

    // Thumbnails are made for this many files from the top, decoded to fit
    // this box (twice the tile the view draws).
    static constexpr int thumbnailCount = 4;
    static constexpr QSize tileBox{192, 192};

    explicit FileListModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The files of the clip `clipId`; an unchanged list keeps its rows and
    // thumbnails.
    void setFiles(const QString &clipId, const QStringList &paths);

Q_SIGNALS:
    void countChanged();

private:
    struct Thumbnail {
        QString key;
        DetailStates::PictureState state = DetailStates::PictureState::NoPicture;
    };
    void requestThumbnails();
    QString iconSource(const QString &extension) const;
    void thumbnailFinished(const QString &key);

    QString m_clipId;
    QStringList m_paths;
    QList<Thumbnail> m_thumbnails;  // the first few rows'
    mutable QHash<QString, QString> m_iconSources;  // by lower-case extension
};
