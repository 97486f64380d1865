// The masked read-out of a clip.
#include "store/ClipboardItem.h"
#include "ContentDetector.h"

QString ContentDetector::maskedText(const ClipboardItem &item)
{
    const std::optional<QString> text = item.getContentAsString();
    return maskedPreview(text ? *text : item.preview());
}
