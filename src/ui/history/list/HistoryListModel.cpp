#include "HistoryListModel.h"

#include "ui/clips/ContentKindCache.h"
#include "ui/clips/ItemDisplay.h"

#include <QVariantList>

namespace {

// The row as a screen reader says it: "Link from Firefox: example.org, 5 minutes ago".
QString accessibilityLabel(const ClipboardItem &item)
{
    QString label = ClipboardTypes::displayName(item.clipboardType());
    if (const std::optional<QString> app = item.sourceAppName())
        label += QStringLiteral(" from ") + *app;
    label += QStringLiteral(": ");
    label += item.maskMode() ? QStringLiteral("masked content") : item.displayPreview();
    return label + QStringLiteral(", ") + item.formattedDate();
}

} // namespace

HistoryListModel::HistoryListModel(QObject *parent)
    : ClipListModel({ClipIdRole, KindRole, IsSelectedRole, TileStyleRole, TileColorRole, TileDetectorRole,
                     TileThumbnailRole},
                    parent)
{
}

QVariant HistoryListModel::clipData(const ClipboardItem &item, int row, int role) const
{
    switch (role) {
    case Qt::DisplayRole:
    case TitleRole:
        return ItemDisplay::title(item);
    case TypeRole:
        return item.type();
    case MonospacedRole:
        return ContentKindCache::shared().kind(item).isMonospaced();
    case TitleHighlightsRole: {
        QVariantList out;
        if (m_context.titleHighlights)
            for (const Utf16Range &r : m_context.titleHighlights(itemAt(row), ItemDisplay::title(item)))
                out.append(QVariant(QVariantList{r.location, r.length}));
        return out;
    }
    case SubtitleRole:
        return ItemDisplay::subtitle(item).value_or(QString());
    case SectionRole:
        return m_context.section ? m_context.section(item) : QString();
    case IsPinnedRole:
        return item.isPinned();
    case IsMaskedRole:
        return item.maskMode().has_value();
    case SourceAppNameRole:
        return item.sourceAppName().value_or(QString());
    case TimestampRole:
        return item.timestamp();
    case ShortTimeRole:
        return ItemDisplay::shortTime(item.timestamp());
    case TagsRole:
        return item.tags();
    case HasTextFoundRole:
        return item.clipboardType() == ClipboardType::image && item.hasOCRResults();
    case ExpiresAtRole:
        return item.expiresAt().value_or(QDateTime());
    case DisplayPreviewRole:
        return item.displayPreview();
    case FormattedSizeRole:
        return item.formattedSize();
    case CopyCountRole:
        return item.copyCount();
    case AccessibilityLabelRole:
        return accessibilityLabel(item);
    default:
        return {};
    }
}

QHash<int, QByteArray> HistoryListModel::roleNames() const
{
    return {
        {ClipIdRole, "clipId"},
        {TypeRole, "type"},
        {KindRole, "kind"},
        {MonospacedRole, "monospaced"},
        {TitleRole, "title"},
        {TitleHighlightsRole, "titleHighlights"},
        {SubtitleRole, "subtitle"},
        {SectionRole, "section"},
        {IsPinnedRole, "isPinned"},
        {IsMaskedRole, "isMasked"},
        {IsSelectedRole, "isSelected"},
        {SourceAppNameRole, "sourceAppName"},
        {TimestampRole, "timestamp"},
        {ShortTimeRole, "shortTime"},
        {TagsRole, "tags"},
        {HasTextFoundRole, "hasTextFound"},
        {ExpiresAtRole, "expiresAt"},
        {TileStyleRole, "tileStyle"},
        {TileColorRole, "tileColor"},
        {TileDetectorRole, "tileDetector"},
        {TileThumbnailRole, "tileThumbnail"},
        {DisplayPreviewRole, "displayPreview"},
        {FormattedSizeRole, "formattedSize"},
        {CopyCountRole, "copyCount"},
        {AccessibilityLabelRole, "accessibilityLabel"},
    };
}
