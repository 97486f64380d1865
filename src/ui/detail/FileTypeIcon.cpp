#include "FileTypeIcon.h"

#include <QIcon>
#include <QMimeDatabase>
#include <QQmlEngine>
#include <QQuickImageProvider>
#include <QUrl>

namespace {

class FileTypeIconProvider final : public QQuickImageProvider
{
public:
    FileTypeIconProvider() : QQuickImageProvider(QQuickImageProvider::Image) {}

    QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override
    {
        const int edge = requestedSize.isValid() ? std::max(requestedSize.width(), requestedSize.height()) : 64;
        const QImage image = FileTypeIcon::icon(QUrl::fromPercentEncoding(id.toUtf8()), edge);
        if (size)
            *size = image.size();
        return image;
    }
};

} // namespace

QImage FileTypeIcon::icon(const QString &extension, int size)
{
    // Desktops without a platform theme name none (or only "hicolor"):
    // look in Adwaita, which the program installs, after the user's theme.
    if (QIcon::fallbackThemeName().isEmpty() || QIcon::fallbackThemeName() == QLatin1String("hicolor"))
        QIcon::setFallbackThemeName(QStringLiteral("Adwaita"));
    static const QMimeDatabase mimes;
    const QMimeType type = extension.isEmpty()
                               ? mimes.mimeTypeForName(QStringLiteral("application/octet-stream"))
                               : mimes.mimeTypeForFile(QStringLiteral("file.") + extension, QMimeDatabase::MatchExtension);
    QIcon icon = QIcon::fromTheme(type.iconName());
    if (icon.isNull())
        icon = QIcon::fromTheme(type.genericIconName());
    if (icon.isNull())
        icon = QIcon::fromTheme(QStringLiteral("text-x-generic"));
    if (icon.isNull())
        return {};
    return icon.pixmap(size, size).toImage();
}

QString FileTypeIcon::source(const QString &extension)
{
    return QStringLiteral("image://%1/%2")
        .arg(QLatin1String(providerName), QString::fromUtf8(QUrl::toPercentEncoding(extension.toLower())));
}

void FileTypeIcon::install(QQmlEngine &engine)
{
    if (!engine.imageProvider(QLatin1String(providerName)))
        engine.addImageProvider(QLatin1String(providerName), new FileTypeIconProvider);
}
