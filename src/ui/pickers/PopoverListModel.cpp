#include "PopoverListModel.h"

#include "ui/clips/ContentKindCache.h"
#include "platform/base/Dates.h"
#include "PickerText.h"

PopoverListModel::PopoverListModel(QObject *parent)
    : ClipListModel({ClipIdRole, KindRole, IsSelectedRole, TileStyleRole, TileColorRole, TileDetectorRole,
                     TileThumbnailRole},
                    parent)
{
}

// Colour and image clips never show a sensitive-data tile.
ItemDisplay::Tile PopoverListModel::tileOf(const ClipboardItem &item) const
{
    ItemDisplay::Tile tile = ItemDisplay::tile(item, true);
    const bool ownTile = tile.kind == QBContentKind::color || tile.kind == QBContentKind::image;
    if (ownTile && tile.style == ItemDisplay::Tile::Style::detector) {
        tile.style = ItemDisplay::Tile::Style::type;
        tile.detector.reset();
    }
    return tile;
}

QDateTime PopoverListModel::now() const { return m_now.isValid() ? m_now : Clock::now(); }

PopoverText::MetaLine PopoverListModel::metaLine(const ClipboardItem &item) const
{
    return PopoverText::metaLine(item, ContentKindCache::shared().kind(item), now());
}

QVariant PopoverListModel::clipData(const ClipboardItem &item, int row, int role) const
{
    switch (role) {
    case Qt::DisplayRole:
    case TitleRole:
        return PopoverText::previewText(item);
    case MonospacedRole:
        return ContentKindCache::shared().kind(item).isMonospaced();
    case IsPinnedRole:
        return item.isPinned();
    case SourceAppRole:
        return metaLine(item).sourceApp;
    case UsageRole:
        return metaLine(item).usage;
    case ExtraRole: {
        const std::optional<PopoverText::MetaPart> extra = metaLine(item).extra;
        return extra ? extra->text : QString();
    }
    case ExtraColorRole: {
        const std::optional<PopoverText::MetaPart> extra = metaLine(item).extra;
        return QVariant::fromValue(extra ? extra->color : QBTint::Tint::Text3);
    }
    case ShortcutRole:
        return row < 9 ? QStringLiteral("Ctrl+") + QString::number(row + 1) : QString();
    case AccessibilityLabelRole:
        return PopoverText::accessibilityLabel(item, now());
    default:
        return {};
    }
}

QHash<int, QByteArray> PopoverListModel::roleNames() const
{
    return {
        {ClipIdRole, "clipId"},
        {TitleRole, "title"},
        {MonospacedRole, "monospaced"},
        {IsPinnedRole, "isPinned"},
        {KindRole, "kind"},
        {TileStyleRole, "tileStyle"},
        {TileColorRole, "tileColor"},
        {TileDetectorRole, "tileDetector"},
        {TileThumbnailRole, "tileThumbnail"},
        {SourceAppRole, "sourceApp"},
        {UsageRole, "usage"},
        {ExtraRole, "extra"},
        {ExtraColorRole, "extraColor"},
        {ShortcutRole, "shortcut"},
        {AccessibilityLabelRole, "accessibilityLabel"},
        {IsSelectedRole, "isSelected"},
    };
}
