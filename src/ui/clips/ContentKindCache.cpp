#include "ContentKindCache.h"

#include "analysis/CodeDetector.h"
#include "analysis/ContentDetector.h"
#include "ItemDisplay.h"
#include "platform/base/Text.h"

namespace {
constexpr qsizetype kScanLimit = 4096;
}

ContentKindCache &ContentKindCache::shared()
{
    static ContentKindCache cache;
    return cache;
}

QBContentKind ContentKindCache::kind(const ClipboardItem &item)
{
    const quint64 revision = item.revision();
    const auto it = m_cache.constFind(item.id());
    if (it != m_cache.cend() && it->revision == revision)
        return it->kind;
    const QBContentKind kind = classify(item, [&item] { return CodeDetector::cachedLanguage(item).has_value(); });
    m_cache.insert(item.id(), {revision, kind});
    return kind;
}

std::optional<QBContentKind> ContentKindCache::kindOfType(ClipboardType type)
{
    switch (type) {
    case ClipboardType::image: return QBContentKind::image;
    case ClipboardType::file: return QBContentKind::file;
    case ClipboardType::color: return QBContentKind::color;
    case ClipboardType::link: return QBContentKind::link;
    case ClipboardType::plainText:
    case ClipboardType::richText: break;
    }
    return std::nullopt;
}

QBContentKind ContentKindCache::classify(const ClipboardItem &item, const std::function<bool()> &recognisesLanguage)
{
    if (const std::optional<QBContentKind> fixed = kindOfType(item.clipboardType()))
        return *fixed;
    return recognisesLanguage && recognisesLanguage() ? QBContentKind::code : QBContentKind::text;
}

std::optional<QBContentKind> ContentKindCache::known(const ClipboardItem &item) const
{
    const auto it = m_cache.constFind(item.id());
    if (it != m_cache.cend() && it->revision == item.revision())
        return it->kind;
    return std::nullopt;
}

void ContentKindCache::remember(const QUuid &id, quint64 revision, QBContentKind kind)
{
    m_cache.insert(id, {revision, kind});
}

DetectorKindCache &DetectorKindCache::shared()
{
    static DetectorKindCache cache;
    return cache;
}

std::optional<DetectorKind> DetectorKindCache::kind(const ClipboardItem &item)
{
    const quint64 revision = item.revision();
    const auto it = m_cache.constFind(item.id());
    if (it != m_cache.cend() && it->revision == revision)
        return it->kind;
    const std::optional<DetectorKind> kind = detect(item);
    m_cache.insert(item.id(), {revision, kind});
    return kind;
}

std::optional<DetectorKind> DetectorKindCache::detect(const ClipboardItem &item)
{
    const ClipboardType type = item.clipboardType();
    if (type != ClipboardType::plainText && type != ClipboardType::richText)
        return std::nullopt;
    QString text;
    if (item.size() > ItemDisplay::maxDecodedSize) {
        text = item.preview();
    } else {
        text = item.getContentAsString().value_or(QString());
        // A long text is scanned on its head only: 4096 bytes of plain text,
        // 4096 characters of rich text.
        if (text.size() > kScanLimit && Text::characterCount(text) > kScanLimit) {
            text = type == ClipboardType::plainText ? item.utf8StringPrefix(kScanLimit).value_or(QString())
                                                    : Text::characterPrefix(text, kScanLimit);
        }
    }
    if (text.isEmpty())
        return std::nullopt;
    for (const DetectorKind kind : DetectorKind::tileOrder())
        if (ContentDetector::detect(kind, text))
            return kind;
    return std::nullopt;
}
