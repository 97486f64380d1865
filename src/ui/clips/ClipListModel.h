#pragma once

#include "store/ClipboardItem.h"
#include "ItemDisplay.h"

#include <QAbstractListModel>
#include <QFutureWatcher>
#include <QHash>
#include <QSet>
#include <QUuid>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

// A list model of clips, one row each, under every list of clips the views
// show. A new list that only adds or removes one run of clips is reported as
// that insertion or removal, so views keep their place; anything else (a
// sort) takes every row again in place, with rows removed before it or added
// after it at the end, and reports the rows that read differently as
// changed: views keep their delegates.
// The rows are clips, or ids whose clips are asked for as the rows are read
// (setRowIds(): a long list that holds no clip objects). A row redraws when its clip's thumbnail is ready. Subclasses give
// the roles; the clip's id and kind, the selection and the leading tile are
// answered here for the role numbers a subclass names. Main thread only.
class ModelContext;

class ClipListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The base of the clip lists.")
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    // The leading tile of a row (the tile style role), as ClipTile shows it.
    enum class TileStyle {
        Swatch,     // a colour swatch
        Thumbnail,  // an image's thumbnail
        Detector,   // a sensitive-data tile
        Type,       // the display kind's tile
    };
    Q_ENUM(TileStyle)

    int rowCount(const QModelIndex &parent = {}) const override;
    // The shared roles, then clipData() for the rest.
    QVariant data(const QModelIndex &index, int role) const final;

    int count() const { return m_rows; }
    // The rows' clips; empty while the rows are ids (rowsById()).
    const QList<ClipboardItemPtr> &items() const { return m_items; }
    // The clip of a row (asked for when the rows are ids: null when it is gone).
    ClipboardItemPtr itemAt(int row) const;
    QUuid idAt(int row) const;
    // The row of a clip, or -1.
    int rowOf(const QUuid &id) const;

    // Replaces the rows; rows of clips in both lists are reported changed.
    void setItems(const QList<ClipboardItemPtr> &items);
    // Asked for the clip of row `row` (whose id is `id`) as it is read.
    using ClipOf = std::function<ClipboardItemPtr(int row, const QUuid &id)>;
    // Replaces the rows by ids; each row's clip is asked of `clipOf` when it
    // is read. Reported as setItems() does, rows compared by id; with
    // `keptRowRoles`, a row that holds the same clip as before reads only
    // those roles again (none: it is not reported), and a new order reports
    // only the rows that hold another clip.
    void setRowIds(const QList<QUuid> &ids, ClipOf clipOf, std::optional<QList<int>> keptRowRoles = std::nullopt);
    bool rowsById() const { return bool(m_clipOf); }
    // The rows' ids while the rows are ids.
    const QList<QUuid> &rowIds() const { return m_ids; }
    // The selected clip's row reads as selected (the role named at construction).
    void setSelectedID(const QUuid &id);
    QUuid selectedID() const { return m_selectedID; }
    // Every row may read differently (highlights, the clock).
    void refreshAll();
    // One clip's row may read differently.
    void refresh(const QUuid &id);
    // Rows redraw when their clips change in this store context, whoever
    // changed them (a tag added in the detail pane); the changes of one
    // event-loop turn are drawn together.
    void followChanges(ModelContext *context);

    // The image source of a clip's thumbnail for QML.
    static QString thumbnailSource(const ClipboardItem &item);
    // A tile's style as the views know it.
    static TileStyle tileStyle(ItemDisplay::Tile::Style style);

Q_SIGNALS:
    void countChanged();

protected:
    // The roles this class answers for a subclass.
    struct SharedRoles {
        int clipId;         // the clip's id, without braces
        int kind;           // the display kind's raw value ("text", "link", …)
        int selected;
        int tileStyle;      // a TileStyle
        int tileColor;      // the swatch colour
        int tileDetector;   // the detector kind's raw value
        int tileThumbnail;  // image source of the thumbnail
    };
    ClipListModel(SharedRoles roles, QObject *parent);
    // A subclass's own roles of the clip of a row (data() answers the shared ones).
    virtual QVariant clipData(const ClipboardItem &item, int row, int role) const = 0;
    // The value of a shared role, or nothing for any other role.
    std::optional<QVariant> sharedData(const ClipboardItem &item, int role) const;
    // The tile a row shows (ItemDisplay::tile unless a list words it otherwise).
    virtual ItemDisplay::Tile tileOf(const ClipboardItem &item) const;
    bool isSelected(const ClipboardItem &item) const { return !m_selectedID.isNull() && item.id() == m_selectedID; }

private:
    void scanLater() const;
    void refreshChanged();
    // Replaces `newCount` rows: `same(old, new)` says whether two rows hold
    // the same clip; `take` puts the new rows in place.
    void replaceRows(int newCount, const std::function<bool(int, int)> &same, const std::function<void()> &take,
                     const std::optional<QList<int>> &keptRowRoles);

    QList<ClipboardItemPtr> m_items;
    QList<QUuid> m_ids;  // the rows while they are ids
    ClipOf m_clipOf;
    int m_rows = 0;  // the rows shown: all of m_items but while a new list is handed over
    QSet<QUuid> m_changed;  // clips changed since the last refreshChanged()
    QUuid m_selectedID;
    SharedRoles m_roles;
    mutable QFutureWatcher<void> *m_scanWatch = nullptr;  // the scanners' patterns, while rows wait for them
};
