// The masked read-out of a clip, which needs the content detector.
#include "ClipboardItem.h"
#include "ContentDetector.h"

QString ClipboardItem::maskedText() const
{
    const std::optional<QString> text = getContentAsString();
    return ContentDetector::maskedPreview(text ? *text : preview());
}
