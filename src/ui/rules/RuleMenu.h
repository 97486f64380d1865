#pragma once

// The add menus of the rule editor: entries in titled sections in one or
// more columns, filtered as the user types, and where the panel goes.

#include "design/QBTint.h"

#include <QAbstractListModel>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

struct RuleMenuItem {
    QString id;        // unique within a panel
    QString title;     // also searched by the filter
    QString glyph;     // "password" or a system symbol name
    QBTint::Tint tint = QBTint::Tint::Text2;
    QString detail;    // short note at the right end; may be empty
    bool added = false;  // already in the draft: dimmed, never chosen
    std::function<void()> action;
};

struct RuleMenuSection {
    QString id;
    QString title;  // also searched by the filter
    QList<RuleMenuItem> items;
};

using RuleMenuColumn = QList<RuleMenuSection>;

namespace RuleMenu {

// Fixed metrics of the panel, in points.
inline constexpr qreal headingHeight = 22;
inline constexpr qreal rowHeight = 26;
inline constexpr qreal separatorHeight = 9;
inline constexpr qreal chromeHeight = 45;  // filter row with its margins, and the panel's own
inline constexpr qreal sheetWidth = 744;
inline constexpr qreal sheetHeight = 646;

// The columns as shown for a query: every column stays; a section keeps the
// entries whose title contains the query, or all of them when its own title
// does, and goes when none is left. Case-insensitive; an empty query shows
// everything.
QList<RuleMenuColumn> filtered(const QList<RuleMenuColumn> &columns, const QString &query);
// The first entry that can be added, column by column; nothing when none.
std::optional<RuleMenuItem> firstAddable(const QList<RuleMenuColumn> &columns);
// The height of a panel with these (unfiltered) columns.
qreal estimatedHeight(const QList<RuleMenuColumn> &columns);

enum class Opening { below, above };
// Where a panel of `width` and estimated height goes for an add button at
// `anchor`: its top-left corner, inside the sheet.
QPointF placement(Opening opening, const QRectF &anchor, qreal width, qreal estimate);

} // namespace RuleMenu

// One column of an open panel as rows to draw: a separator before each
// section but the first, the section's heading, then its entries. Column 0
// shows "No matches" when the filter leaves it empty.
class RuleMenuColumnModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the add menu's panel.")
public:
    enum Role {
        KindRole = Qt::UserRole + 1,  // a RowKind
        ItemIdRole,
        TitleRole,
        GlyphRole,
        TintRole,
        DetailRole,
        AddedRole,
        HighlightedRole,
    };
    Q_ENUM(Role)
    // Empty: the "No matches" note.
    enum class RowKind { Separator, Heading, Item, Empty };
    Q_ENUM(RowKind)

    explicit RuleMenuColumnModel(QObject *parent = nullptr) : QAbstractListModel(parent) {}

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setColumn(const RuleMenuColumn &column, bool showEmptyNote, const QString &hovered);
    void setHovered(const QString &hovered);

private:
    struct Row {
        RowKind kind;
        QString title;
        RuleMenuItem item;
    };
    QList<Row> m_rows;
    QString m_hovered;
};

// The open add menu: its filter, its columns as shown, the entry under the
// pointer and its place over the sheet. Made anew each time a menu opens.
class RuleMenuPanelModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the rule editor.")
    Q_PROPERTY(QString placeholder READ placeholder CONSTANT)
    Q_PROPERTY(qreal width READ width CONSTANT)
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    Q_PROPERTY(QString hovered READ hovered NOTIFY hoveredChanged)
    // Top-left corner and the most height the panel may take, in sheet points.
    Q_PROPERTY(qreal x READ x NOTIFY placementChanged)
    Q_PROPERTY(qreal y READ y NOTIFY placementChanged)
    Q_PROPERTY(qreal maximumHeight READ maximumHeight CONSTANT)
    Q_PROPERTY(int columnCount READ columnCount CONSTANT)
public:
    enum Role { RowsRole = Qt::UserRole + 1, IndexRole, LastRole };
    Q_ENUM(Role)

    RuleMenuPanelModel(const QString &placeholder, qreal width, RuleMenu::Opening opening,
                       const QList<RuleMenuColumn> &columns, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    QString placeholder() const { return m_placeholder; }
    qreal width() const { return m_width; }
    QString query() const { return m_query; }
    void setQuery(const QString &query);
    QString hovered() const { return m_hovered; }
    qreal x() const { return m_position.x(); }
    qreal y() const { return m_position.y(); }
    qreal maximumHeight() const { return RuleMenu::sheetHeight - 16; }
    int columnCount() const { return int(m_columns.size()); }
    qreal estimatedHeight() const { return RuleMenu::estimatedHeight(m_columns); }

    // The entries as they are now (the added marks follow the draft).
    void setColumns(const QList<RuleMenuColumn> &columns);
    QList<RuleMenuColumn> filteredColumns() const { return RuleMenu::filtered(m_columns, m_query); }
    // Places the panel at the add button's frame.
    void setAnchor(const QRectF &anchor);

    // The pointer entered or left an entry's row.
    Q_INVOKABLE void hoverEntered(const QString &itemId);
    Q_INVOKABLE void hoverExited(const QString &itemId);
    // Runs an entry's action, unless it is added; false when nothing ran.
    Q_INVOKABLE bool choose(const QString &itemId);
    // Return in the filter: the first entry shown that can be added.
    Q_INVOKABLE bool pickFirst();

    RuleMenuColumnModel *column(int index) const { return m_columnModels.value(index); }

Q_SIGNALS:
    void queryChanged();
    void hoveredChanged();
    void placementChanged();

private:
    void refill();

    QString m_placeholder;
    qreal m_width;
    RuleMenu::Opening m_opening;
    QList<RuleMenuColumn> m_columns;
    QList<RuleMenuColumnModel *> m_columnModels;
    QString m_query;
    QString m_hovered;
    QPointF m_position;
};
