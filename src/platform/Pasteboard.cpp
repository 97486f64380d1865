#include "Pasteboard.h"

QStringList Pasteboard::readableTypes()
{
    using namespace PasteboardType;
    return {fileURL,    png,    tiff,         rtf, applicationRtf, utf8String, string, chromiumSourceURL, mozillaSourceURL,
            passwordManagerHint};
}

qint64 Pasteboard::readLimit(const QString &mimeType)
{
    if (mimeType == PasteboardType::utf8String || mimeType == PasteboardType::string)
        return maxTextReadBytes;
    return maxReadBytes;
}
