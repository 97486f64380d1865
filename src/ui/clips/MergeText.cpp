#include "MergeText.h"

#include "platform/base/Text.h"

QString MergeText::of(const ClipboardItem &item)
{
    std::optional<QString> text;
    switch (item.clipboardType()) {
    case ClipboardType::image: break;
    case ClipboardType::richText: text = item.getPlainTextFromRTF(); break;
    default: text = Text::decodeUtf8(item.content()); break;
    }
    return text ? *text : item.preview();
}

bool MergeText::isNonText(const ClipboardItem &item)
{
    return item.type() == u"image" || item.type() == u"file";
}

QString MergeText::joined(const QList<ClipboardItemPtr> &items)
{
    QStringList texts;
    texts.reserve(items.size());
    for (const ClipboardItemPtr &item : items)
        texts.append(of(*item));
    return texts.join(u'\n');
}
