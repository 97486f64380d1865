#include "FileThumbnail.h"

#include "ui/clips/ThumbnailCache.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStandardPaths>
#include <QUrl>

namespace {

QString fileUri(const QString &filePath)
{
    return QString::fromLatin1(QUrl::fromLocalFile(QFileInfo(filePath).absoluteFilePath()).toEncoded());
}

// The tEXt chunks of a PNG before its image data. QImageReader cannot give
// keys with a colon ("Thumb::MTime"), so they are read here.
QHash<QByteArray, QByteArray> pngTexts(const QString &path)
{
    QHash<QByteArray, QByteArray> texts;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.read(8) != QByteArray("\x89PNG\r\n\x1a\n", 8))
        return texts;
    for (int chunks = 0; chunks < 64; ++chunks) {
        const QByteArray head = file.read(8);
        if (head.size() != 8)
            break;
        const quint32 length = (quint32(quint8(head[0])) << 24) | (quint32(quint8(head[1])) << 16)
                               | (quint32(quint8(head[2])) << 8) | quint32(quint8(head[3]));
        const QByteArray type = head.mid(4, 4);
        if (type == "IDAT" || type == "IEND" || length > 64 * 1024)
            break;
        const QByteArray data = file.read(length);
        if (quint32(data.size()) != length || !file.skip(4))  // the CRC
            break;
        if (type == "tEXt") {
            const qsizetype zero = data.indexOf('\0');
            if (zero > 0)
                texts.insert(data.left(zero), data.mid(zero + 1));
        }
    }
    return texts;
}

QImage decodeFile(const QString &path, QSize box)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return ThumbnailCache::decodeForBox(&file, box, false);
}

} // namespace

QStringList FileThumbnail::cachePaths(const QString &filePath)
{
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (cache.isEmpty())
        return {};
    const QString name =
        QString::fromLatin1(QCryptographicHash::hash(fileUri(filePath).toUtf8(), QCryptographicHash::Md5).toHex())
        + QStringLiteral(".png");
    QStringList paths;
    for (const char *size : {"xx-large", "x-large", "large", "normal"})
        paths.append(QDir(cache).filePath(QStringLiteral("thumbnails/%1/%2").arg(QLatin1String(size), name)));
    return paths;
}

std::optional<QString> FileThumbnail::freshCachedThumbnail(const QString &filePath)
{
    const QFileInfo info(filePath);
    if (!info.exists())
        return std::nullopt;
    const qint64 mtime = info.lastModified().toSecsSinceEpoch();
    const QString uri = fileUri(filePath);
    for (const QString &path : cachePaths(filePath)) {
        if (!QFileInfo::exists(path))
            continue;
        const QHash<QByteArray, QByteArray> texts = pngTexts(path);
        const QString thumbUri = QString::fromUtf8(texts.value("Thumb::URI"));
        bool ok = false;
        const qint64 thumbTime = texts.value("Thumb::MTime").toLongLong(&ok);
        // A thumbnail of another file or of an older version is stale.
        if (!ok || thumbTime != mtime || (!thumbUri.isEmpty() && thumbUri != uri))
            continue;
        return path;
    }
    return std::nullopt;
}

QImage FileThumbnail::load(const QString &filePath, QSize box)
{
    if (!QFileInfo(filePath).isFile())
        return {};
    if (const auto cached = freshCachedThumbnail(filePath)) {
        const QImage image = decodeFile(*cached, box);
        if (!image.isNull())
            return image;
    }
    return decodeFile(filePath, box);
}
