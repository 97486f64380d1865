#include "MergeSelectionModel.h"

#include "ui/clips/ContentKindCache.h"
#include "ui/clips/ItemDisplay.h"
#include "ui/clips/MergeText.h"
#include "platform/base/Text.h"

namespace {

// The first `lines` lines of a text, each cut to a length a row can show.
QString head(const QString &text, int lines)
{
    constexpr qsizetype kLineLength = 1000;
    QStringList kept;
    qsizetype from = 0;
    while (kept.size() < lines) {
        qsizetype at = from;
        while (at < text.size() && !Text::lineBreakLength(text, at))
            ++at;
        kept.append(Text::characterPrefix(QStringView(text).mid(from, qMin(at - from, kLineLength * 2)), kLineLength));
        if (at >= text.size())
            break;
        from = at + Text::lineBreakLength(text, at);
    }
    return kept.join(u'\n');
}

} // namespace

MergeSelectionModel::MergeSelectionModel(QObject *parent)
    : ClipListModel({ClipIdRole, KindRole, IsSelectedRole, TileStyleRole, TileColorRole, TileDetectorRole,
                     TileThumbnailRole},
                    parent)
{
}

QString MergeSelectionModel::mergedText(const QList<ClipboardItemPtr> &clips)
{
    QList<ClipboardItemPtr> text;
    for (const ClipboardItemPtr &clip : clips)
        if (!MergeText::isNonText(*clip))
            text.append(clip);
    return MergeText::joined(text);
}

QString MergeSelectionModel::previewText(const ClipboardItem &item)
{
    if (item.maskMode())
        return ItemDisplay::title(item);
    return head(MergeText::of(item), previewLines);
}

QString MergeSelectionModel::metaLine(const ClipboardItem &item)
{
    QStringList parts{ContentKindCache::shared().kind(item).label()};
    if (const std::optional<QString> app = item.sourceAppName(); app && !app->isEmpty())
        parts.append(*app);
    parts.append(ItemDisplay::longTime(item.timestamp()).replace(QStringLiteral(" at "), QStringLiteral(" ")));
    return parts.join(QStringLiteral(" · "));
}

void MergeSelectionModel::setClips(const QList<ClipboardItemPtr> &clips)
{
    setItems(clips);
    m_nonTextCount = int(std::count_if(clips.cbegin(), clips.cend(),
                                       [](const ClipboardItemPtr &clip) { return MergeText::isNonText(*clip); }));
    const QString merged = mergedText(clips);
    m_lineCount = int(Text::lineCount(merged));
    m_characterCount = int(Text::characterCount(merged));
    Q_EMIT contentChanged();
}

QString MergeSelectionModel::headline() const
{
    return count() >= 2 ? mergeTitle() : QStringLiteral("Select items to merge");
}

QString MergeSelectionModel::mergeTitle() const
{
    return count() == 1 ? QStringLiteral("Merge 1 item") : QStringLiteral("Merge %1 items").arg(count());
}

QString MergeSelectionModel::selectedText() const { return QStringLiteral("%1 selected").arg(count()); }

QString MergeSelectionModel::warning() const
{
    if (m_nonTextCount == 0)
        return {};
    if (m_nonTextCount == 1)
        return QStringLiteral("1 selected item is an image or file. Only text can be merged — deselect it to merge. "
                              "You can still copy or delete the selection.");
    return QStringLiteral("%1 selected items are images or files. Only text can be merged — deselect them to merge. "
                          "You can still copy or delete the selection.")
        .arg(m_nonTextCount);
}

QString MergeSelectionModel::resultCounts() const
{
    return QStringLiteral("%1 %2 · %3 %4")
        .arg(m_lineCount)
        .arg(m_lineCount == 1 ? QStringLiteral("line") : QStringLiteral("lines"))
        .arg(m_characterCount)
        .arg(m_characterCount == 1 ? QStringLiteral("character") : QStringLiteral("characters"));
}

QVariant MergeSelectionModel::clipData(const ClipboardItem &item, int row, int role) const
{
    switch (role) {
    case Qt::DisplayRole:
    case TitleRole: return ItemDisplay::title(item);
    case PositionRole: return row + 1;
    case MetaRole: return metaLine(item);
    case PreviewTextRole: return previewText(item);
    case IsNonTextRole: return MergeText::isNonText(item);
    default: return {};
    }
}

QHash<int, QByteArray> MergeSelectionModel::roleNames() const
{
    return {
        {ClipIdRole, "clipId"},
        {PositionRole, "position"},
        {TitleRole, "title"},
        {MetaRole, "meta"},
        {KindRole, "kind"},
        {PreviewTextRole, "previewText"},
        {IsNonTextRole, "isNonText"},
        {TileStyleRole, "tileStyle"},
        {TileColorRole, "tileColor"},
        {TileDetectorRole, "tileDetector"},
        {TileThumbnailRole, "tileThumbnail"},
        {IsSelectedRole, "isSelected"},
    };
}
