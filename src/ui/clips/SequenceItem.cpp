#include "SequenceItem.h"

#include "platform/base/Dates.h"
#include "platform/Pasteboard.h"
#include "platform/base/SymbolName.h"
#include "platform/base/Text.h"

#include <QFileInfo>

QString SequenceItem::preview() const
{
    if (stringContent)
        return Text::characterPrefix(Text::trimmed(*stringContent), 100);
    if (rtfData)
        return QStringLiteral("[Rich Text]");
    if (imageData)
        return QStringLiteral("[Image]");
    if (!fileURL)
        return QStringLiteral("[Empty]");
    return fileURL->fileName();
}

QString SequenceItem::typeIcon() const
{
    if (imageData)
        return SymbolName("photo");
    if (fileURL)
        return SymbolName("doc");
    if (rtfData)
        return SymbolName("doc.richtext");
    return SymbolName("doc.text");
}

namespace {

std::optional<QByteArray> firstOf(const Pasteboard &pb, std::initializer_list<QString> types, QString *found = nullptr)
{
    for (const QString &type : types) {
        if (auto bytes = pb.data(type)) {
            if (found)
                *found = type;
            return bytes;
        }
    }
    return std::nullopt;
}

std::optional<QUrl> firstURL(const QByteArray &uriList)
{
    const QList<QUrl> urls = Pasteboard::uriList(uriList);
    if (urls.isEmpty())
        return std::nullopt;
    return urls.first();
}

} // namespace

std::optional<SequenceItem> SequenceItem::read(const Pasteboard &pb)
{
    using namespace PasteboardType;
    SequenceItem item;
    if (auto text = firstOf(pb, {utf8String, string}))
        item.stringContent = Text::fromUtf8(*text);
    item.rtfData = firstOf(pb, {rtf, applicationRtf});
    item.imageData = firstOf(pb, {tiff, png}, &item.imageType);
    if (auto list = pb.data(PasteboardType::fileURL))
        item.fileURL = firstURL(*list);
    if (!item.stringContent && !item.rtfData && !item.imageData && !item.fileURL)
        return std::nullopt;
    item.id = QUuid::createUuid();
    item.addedAt = Clock::now();
    return item;
}

QList<Pasteboard::Entry> SequenceItem::entries() const
{
    using namespace PasteboardType;
    QList<Pasteboard::Entry> entries;
    if (rtfData) {
        entries.append({rtf, *rtfData});
        entries.append({applicationRtf, *rtfData});
    }
    if (stringContent)
        entries.append({string, stringContent->toUtf8()});
    if (imageData)
        entries.append({imageType.isEmpty() ? tiff : imageType, *imageData});
    if (fileURL) {
        const QByteArray url = fileURL->toEncoded();
        entries.append({PasteboardType::fileURL, url + "\r\n"});
        if (fileURL->isLocalFile())
            entries.append({gnomeCopiedFiles, "copy\n" + url});
    }
    return entries;
}

bool SequenceItem::sameContentAs(const SequenceItem &other) const
{
    return stringContent == other.stringContent && rtfData == other.rtfData && imageData == other.imageData;
}
