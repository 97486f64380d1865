#include "Pasteboard.h"

QStringList Pasteboard::readableTypes()
{
    using namespace PasteboardType;
    return {fileURL,    png,    tiff,         rtf, applicationRtf, utf8String, string, chromiumSourceURL, mozillaSourceURL,
            passwordManagerHint};
}
