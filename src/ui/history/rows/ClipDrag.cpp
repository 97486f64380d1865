#include "ClipDrag.h"

#include "platform/Pasteboard.h"
#include "store/RtfReader.h"
#include "ui/clips/ThumbnailCache.h"

#include <QBuffer>
#include <QDrag>
#include <QPixmap>
#include <QQuickItem>
#include <QUrl>

namespace {

// PNG bytes of an image clip: the stored bytes when they are PNG already.
QByteArray pngOf(const ClipboardItem &item)
{
    const QByteArray content = item.content();
    if (content.startsWith("\x89PNG\r\n\x1a\n"))
        return content;
    const QImage image = item.getContentAsImage();
    if (image.isNull())
        return {};
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    return image.save(&buffer, "PNG") ? png : QByteArray();
}

} // namespace

std::unique_ptr<QMimeData> ClipDrag::mimeData(const ClipboardItem &item)
{
    auto data = std::make_unique<QMimeData>();
    switch (item.clipboardType()) {
    case ClipboardType::plainText:
    case ClipboardType::color:
    case ClipboardType::link:
        if (const std::optional<QString> text = item.getContentAsString())
            data->setText(*text);
        break;
    case ClipboardType::richText:
        // Copied now: the receiver asks for it later.
        if (const QByteArray content = item.content(); RtfReader::read(content))
            data->setData(PasteboardType::rtf, content);
        if (const std::optional<QByteArray> html = item.getRichTextHTML())
            data->setData(PasteboardType::html, *html);
        if (const std::optional<QString> text = item.getContentAsString())
            data->setText(*text);
        break;
    case ClipboardType::image:
        if (const QByteArray png = pngOf(item); !png.isEmpty())
            data->setData(PasteboardType::png, png);
        break;
    case ClipboardType::file:
        if (const QStringList paths = item.filePaths(); !paths.isEmpty()) {
            QList<QUrl> urls;
            for (const QString &path : paths)
                urls.append(QUrl::fromLocalFile(path));
            data->setUrls(urls);
        }
        break;
    }
    return data;
}

bool ClipDrag::start(QQuickItem *source, const ClipboardItem &item)
{
    std::unique_ptr<QMimeData> data = mimeData(item);
    if (!source || data->formats().isEmpty())
        return false;
    auto *drag = new QDrag(source);
    drag->setMimeData(data.release());
    if (const QImage thumbnail = ThumbnailCache::shared().peek(item.id()); !thumbnail.isNull())
        drag->setPixmap(QPixmap::fromImage(thumbnail.scaled(64, 64, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    // Qt deletes the drag itself: on X11 only once the receiver has fetched
    // the data after the drop, which can be after exec() has returned.
    drag->exec(Qt::CopyAction, Qt::CopyAction);
    return true;
}
