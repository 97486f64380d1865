#pragma once

#include "ClipboardItem.h"
#include "DemoImageText.h"
#include "OCRService.h"
#include "TextPictures.h"

#include <QImage>

namespace sheetstest {

using textpictures::png;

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
