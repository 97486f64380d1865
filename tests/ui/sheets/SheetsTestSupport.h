#pragma once

#include "ClipboardItem.h"
#include "DemoImageText.h"
#include "OCRService.h"

#include <QBuffer>
#include <QImage>

namespace sheetstest {

inline QByteArray png(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// An image clip of `bytes` (no recognition stored).
inline ClipboardItemPtr imageClip(const QByteArray &bytes)
{
    ClipboardItem::Values v;
    v.type = ClipboardType::image;
    v.content = bytes;
    v.size = v.content.size();
    v.preview = QStringLiteral("Image");
    return std::make_shared<ClipboardItem>(v);
}

inline ClipboardItemPtr textClip(const QString &text)
{
    ClipboardItem::Values v;
    v.type = ClipboardType::plainText;
    v.content = text.toUtf8();
    v.size = v.content.size();
    v.preview = text;
    return std::make_shared<ClipboardItem>(v);
}

// The sample picture as an image clip.
inline ClipboardItemPtr sampleClip() { return imageClip(png(DemoImageText::sample().image)); }

} // namespace sheetstest
