#include "RuleMenu.h"

namespace RuleMenu {

QList<RuleMenuColumn> filtered(const QList<RuleMenuColumn> &columns, const QString &query)
{
    if (query.isEmpty())
        return columns;
    QList<RuleMenuColumn> out;
    out.reserve(columns.size());
    for (const RuleMenuColumn &column : columns) {
        RuleMenuColumn kept;
        for (const RuleMenuSection &section : column) {
            if (section.title.contains(query, Qt::CaseInsensitive)) {
                kept.append(section);
                continue;
            }
            RuleMenuSection narrowed{section.id, section.title, {}};
            for (const RuleMenuItem &item : section.items) {
                if (item.title.contains(query, Qt::CaseInsensitive))
                    narrowed.items.append(item);
            }
            if (!narrowed.items.isEmpty())
                kept.append(narrowed);
        }
        out.append(kept);
    }
    return out;
}

std::optional<RuleMenuItem> firstAddable(const QList<RuleMenuColumn> &columns)
{
    for (const RuleMenuColumn &column : columns)
        for (const RuleMenuSection &section : column)
            for (const RuleMenuItem &item : section.items)
                if (!item.added)
                    return item;
    return std::nullopt;
}

qreal estimatedHeight(const QList<RuleMenuColumn> &columns)
{
    qreal tallest = 0;
    for (const RuleMenuColumn &column : columns) {
        qreal height = 0;
        for (const RuleMenuSection &section : column)
            height += headingHeight + rowHeight * section.items.size();
        if (!column.isEmpty())
            height += separatorHeight * (column.size() - 1);
        tallest = qMax(tallest, height);
    }
    return tallest + chromeHeight;
}

QPointF placement(Opening opening, const QRectF &anchor, qreal width, qreal estimate)
{
    const qreal h = qMin(sheetHeight - 16, estimate);
    const qreal x = qMin(sheetWidth - 8 - width, anchor.left());
    qreal y = 0;
    if (opening == Opening::below) {
        const qreal below = anchor.bottom() + 4;
        y = below + h <= sheetHeight - 8 ? below : qMax(sheetHeight - 8 - h, qreal(8));
    } else {
        const qreal above = anchor.top() - 8 - h;
        y = above >= 8 ? above : qMin(sheetHeight - 8 - h, anchor.bottom() + 4);
    }
    return {x, y};
}

} // namespace RuleMenu

// --- RuleMenuColumnModel ---

int RuleMenuColumnModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(m_rows.size()); }

QVariant RuleMenuColumnModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Row &row = m_rows.at(index.row());
    switch (role) {
    case KindRole: return int(row.kind);
    case ItemIdRole: return row.item.id;
    case Qt::DisplayRole:
    case TitleRole: return row.title;
    case GlyphRole: return row.item.glyph;
    case TintRole: return QVariant::fromValue(row.item.tint);
    case DetailRole: return row.item.detail;
    case AddedRole: return row.item.added;
    case HighlightedRole: return row.kind == RowKind::Item && !row.item.added && row.item.id == m_hovered;
    default: return {};
    }
}

QHash<int, QByteArray> RuleMenuColumnModel::roleNames() const
{
    return {{KindRole, "kind"},   {ItemIdRole, "itemId"}, {TitleRole, "title"}, {GlyphRole, "glyph"},
            {TintRole, "tint"},   {DetailRole, "detail"}, {AddedRole, "added"}, {HighlightedRole, "highlighted"}};
}

void RuleMenuColumnModel::setColumn(const RuleMenuColumn &column, bool showEmptyNote, const QString &hovered)
{
    beginResetModel();
    m_rows.clear();
    m_hovered = hovered;
    for (qsizetype s = 0; s < column.size(); ++s) {
        const RuleMenuSection &section = column.at(s);
        if (s > 0)
            m_rows.append({RowKind::Separator, {}, {}});
        m_rows.append({RowKind::Heading, section.title, {}});
        for (const RuleMenuItem &item : section.items)
            m_rows.append({RowKind::Item, item.title, item});
    }
    if (column.isEmpty() && showEmptyNote)
        m_rows.append({RowKind::Empty, QStringLiteral("No matches"), {}});
    endResetModel();
}

void RuleMenuColumnModel::setHovered(const QString &hovered)
{
    const QString before = m_hovered;
    m_hovered = hovered;
    for (int i = 0; i < m_rows.size(); ++i) {
        const QString &id = m_rows.at(i).item.id;
        if (m_rows.at(i).kind == RowKind::Item && (id == before || id == hovered))
            Q_EMIT dataChanged(index(i), index(i), {HighlightedRole});
    }
}

// --- RuleMenuPanelModel ---

RuleMenuPanelModel::RuleMenuPanelModel(const QString &placeholder, qreal width, RuleMenu::Opening opening,
                                       const QList<RuleMenuColumn> &columns, QObject *parent)
    : QAbstractListModel(parent), m_placeholder(placeholder), m_width(width), m_opening(opening), m_columns(columns)
{
    for (qsizetype i = 0; i < columns.size(); ++i)
        m_columnModels.append(new RuleMenuColumnModel(this));
    refill();
}

int RuleMenuPanelModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columnModels.size());
}

QVariant RuleMenuPanelModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    switch (role) {
    case RowsRole: return QVariant::fromValue(m_columnModels.at(index.row()));
    case IndexRole: return index.row();
    case LastRole: return index.row() == m_columnModels.size() - 1;
    default: return {};
    }
}

QHash<int, QByteArray> RuleMenuPanelModel::roleNames() const
{
    return {{RowsRole, "rows"}, {IndexRole, "columnIndex"}, {LastRole, "lastColumn"}};
}

void RuleMenuPanelModel::setQuery(const QString &query)
{
    if (query == m_query)
        return;
    m_query = query;
    Q_EMIT queryChanged();
    refill();
}

void RuleMenuPanelModel::setColumns(const QList<RuleMenuColumn> &columns)
{
    m_columns = columns;
    refill();
}

void RuleMenuPanelModel::setAnchor(const QRectF &anchor)
{
    const QPointF position = RuleMenu::placement(m_opening, anchor, m_width, estimatedHeight());
    if (position == m_position)
        return;
    m_position = position;
    Q_EMIT placementChanged();
}

void RuleMenuPanelModel::hoverEntered(const QString &itemId)
{
    if (itemId == m_hovered)
        return;
    m_hovered = itemId;
    for (RuleMenuColumnModel *column : std::as_const(m_columnModels))
        column->setHovered(m_hovered);
    Q_EMIT hoveredChanged();
}

void RuleMenuPanelModel::hoverExited(const QString &itemId)
{
    // A later enter on another row is not undone by this row's exit.
    if (itemId == m_hovered)
        hoverEntered(QString());
}

bool RuleMenuPanelModel::choose(const QString &itemId)
{
    for (const RuleMenuColumn &column : std::as_const(m_columns))
        for (const RuleMenuSection &section : column)
            for (const RuleMenuItem &item : section.items)
                if (item.id == itemId) {
                    if (item.added || !item.action)
                        return false;
                    const auto action = item.action;  // the action may replace the columns
                    action();
                    return true;
                }
    return false;
}

bool RuleMenuPanelModel::pickFirst()
{
    const std::optional<RuleMenuItem> first = RuleMenu::firstAddable(filteredColumns());
    if (!first || !first->action)
        return false;
    const auto action = first->action;
    action();
    return true;
}

void RuleMenuPanelModel::refill()
{
    const QList<RuleMenuColumn> shown = filteredColumns();
    for (qsizetype i = 0; i < m_columnModels.size(); ++i)
        m_columnModels.at(i)->setColumn(shown.value(i), i == 0, m_hovered);
}
