#include "QuickPasteListModel.h"

#include "platform/base/Dates.h"
#include "PickerText.h"

#include <QVariantList>

namespace {

QVariantList highlights(const QString &text, const QString &query)
{
    QVariantList out;
    for (const Utf16Range &r : QuickPasteText::occurrences(text, query))
        out.append(QVariant(QVariantList{r.location, r.length}));
    return out;
}

} // namespace

QuickPasteListModel::QuickPasteListModel(QObject *parent)
    : ClipListModel({ClipIdRole, KindRole, IsSelectedRole, TileStyleRole, TileColorRole, TileDetectorRole,
                     TileThumbnailRole},
                    parent)
{
}

void QuickPasteListModel::setQuery(const QString &query)
{
    if (query == m_query)
        return;
    m_query = query;
    refreshAll();
}

QVariant QuickPasteListModel::clipData(const ClipboardItem &item, int /*row*/, int role) const
{
    switch (role) {
    case Qt::DisplayRole:
    case TitleRole:
        return QuickPasteText::title(item, m_query);
    case TitleHighlightsRole:
        return highlights(QuickPasteText::title(item, m_query), m_query);
    case MatchContextRole:
        return QuickPasteText::matchContext(item, m_query, QuickPasteText::title(item, m_query)).value_or(QString());
    case MatchContextHighlightsRole: {
        const std::optional<QString> context =
            QuickPasteText::matchContext(item, m_query, QuickPasteText::title(item, m_query));
        return context ? highlights(*context, m_query) : QVariantList();
    }
    case MetaRole:
        return QuickPasteText::meta(item, m_now.isValid() ? m_now : Clock::now());
    default:
        return {};
    }
}

QHash<int, QByteArray> QuickPasteListModel::roleNames() const
{
    return {
        {ClipIdRole, "clipId"},
        {TitleRole, "title"},
        {TitleHighlightsRole, "titleHighlights"},
        {MatchContextRole, "matchContext"},
        {MatchContextHighlightsRole, "matchContextHighlights"},
        {MetaRole, "meta"},
        {KindRole, "kind"},
        {TileStyleRole, "tileStyle"},
        {TileColorRole, "tileColor"},
        {TileDetectorRole, "tileDetector"},
        {TileThumbnailRole, "tileThumbnail"},
        {IsSelectedRole, "isSelected"},
    };
}
