#include "HistoryListModel.h"

#include "ContentKindCache.h"
#include "ItemDisplay.h"
#include "ThumbnailCache.h"
#include "ThumbnailImageProvider.h"

#include <QVariantList>

namespace {

QString tileStyleName(ItemDisplay::Tile::Style style)
{
    switch (style) {
    case ItemDisplay::Tile::Style::swatch:
        return QStringLiteral("swatch");
    case ItemDisplay::Tile::Style::thumbnail:
        return QStringLiteral("thumbnail");
    case ItemDisplay::Tile::Style::detector:
        return QStringLiteral("detector");
    case ItemDisplay::Tile::Style::type:
        break;
    }
    return QStringLiteral("type");
}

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

HistoryListModel::HistoryListModel(QObject *parent) : QAbstractListModel(parent)
{
    // A thumbnail made meanwhile changes its row's tile.
    connect(&ThumbnailCache::shared(), &ThumbnailCache::thumbnailReady, this, &HistoryListModel::refresh);
}

int HistoryListModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : count(); }

ClipboardItemPtr HistoryListModel::itemAt(int row) const
{
    return row >= 0 && row < m_items.size() ? m_items[row] : nullptr;
}

int HistoryListModel::rowOf(const QUuid &id) const
{
    if (id.isNull())
        return -1;
    // A scan: cheaper than keeping an index of a long list up to date on
    // every keystroke, and the rows asked for are mostly near the top.
    for (qsizetype row = 0; row < m_items.size(); ++row)
        if (m_items[row]->id() == id)
            return int(row);
    return -1;
}

QString HistoryListModel::thumbnailSource(const ClipboardItem &item)
{
    return ThumbnailImageProvider::source(item);
}

QVariant HistoryListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const ClipboardItem &item = *m_items[index.row()];
    switch (role) {
    case Qt::DisplayRole:
    case TitleRole:
        return ItemDisplay::title(item);
    case ClipIdRole:
        return item.id().toString(QUuid::WithoutBraces);
    case TypeRole:
        return item.type();
    case KindRole:
        return ContentKindCache::shared().kind(item).rawValue();
    case TitleHighlightsRole: {
        QVariantList out;
        if (m_context.titleHighlights)
            for (const Utf16Range &r : m_context.titleHighlights(m_items[index.row()], ItemDisplay::title(item)))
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
    case IsSelectedRole:
        return !m_selectedID.isNull() && item.id() == m_selectedID;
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
    case TileStyleRole:
        return tileStyleName(ItemDisplay::tile(item).style);
    case TileColorRole:
        return ItemDisplay::tile(item).color;
    case TileDetectorRole: {
        const ItemDisplay::Tile tile = ItemDisplay::tile(item);
        return tile.detector ? tile.detector->rawValue() : QString();
    }
    case TileThumbnailRole:
        return ItemDisplay::tile(item).style == ItemDisplay::Tile::Style::thumbnail ? thumbnailSource(item)
                                                                                      : QString();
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

void HistoryListModel::setItems(const QList<ClipboardItemPtr> &items)
{
    const int oldCount = count();
    const qsizetype newCount = items.size();
    // The common head and tail; a single differing run between them is an
    // insertion or a removal, anything else a reset.
    qsizetype head = 0;
    while (head < oldCount && head < newCount && m_items[head] == items[head])
        ++head;
    qsizetype tail = 0;
    while (tail < oldCount - head && tail < newCount - head
           && m_items[oldCount - 1 - tail] == items[newCount - 1 - tail])
        ++tail;
    const qsizetype removed = oldCount - head - tail;
    const qsizetype added = newCount - head - tail;
    if (removed == 0 && added == 0) {
        m_items = items;
    } else if (removed == 0) {
        beginInsertRows({}, int(head), int(head + added - 1));
        m_items = items;
        endInsertRows();
    } else if (added == 0) {
        beginRemoveRows({}, int(head), int(head + removed - 1));
        m_items = items;
        endRemoveRows();
    } else {
        beginResetModel();
        m_items = items;
        endResetModel();
    }
    refreshAll();
    if (oldCount != count())
        Q_EMIT countChanged();
}

void HistoryListModel::setSelectedID(const QUuid &id)
{
    if (id == m_selectedID)
        return;
    const QUuid old = std::exchange(m_selectedID, id);
    for (const QUuid &changed : {old, id}) {
        const int row = rowOf(changed);
        if (row >= 0)
            Q_EMIT dataChanged(index(row), index(row), {IsSelectedRole});
    }
}

void HistoryListModel::refreshAll()
{
    if (!m_items.isEmpty())
        Q_EMIT dataChanged(index(0), index(count() - 1));
}

void HistoryListModel::refresh(const QUuid &id)
{
    const int row = rowOf(id);
    if (row >= 0)
        Q_EMIT dataChanged(index(row), index(row));
}
