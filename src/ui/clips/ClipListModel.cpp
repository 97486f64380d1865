#include "ClipListModel.h"

#include "ContentKindCache.h"
#include "ThumbnailCache.h"
#include "ThumbnailImageProvider.h"
#include "analysis/ContentDetector.h"
#include "store/ModelContext.h"

ClipListModel::ClipListModel(SharedRoles roles, QObject *parent) : QAbstractListModel(parent), m_roles(roles)
{
    // A thumbnail made meanwhile changes its row's tile.
    connect(&ThumbnailCache::shared(), &ThumbnailCache::thumbnailReady, this, &ClipListModel::refresh);
    // A row's tile scans its clip for secrets: the scanners' patterns are
    // compiled on a worker from the first list on, never by a row (the first
    // compile loads the engine's data, which takes hundreds of milliseconds
    // on a busy machine).
    ContentDetector::prepareInBackground();
}

int ClipListModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : m_rows; }

ClipboardItemPtr ClipListModel::itemAt(int row) const
{
    if (row < 0 || row >= m_rows)
        return nullptr;
    return m_clipOf ? m_clipOf(row, m_ids[row]) : m_items[row];
}

QUuid ClipListModel::idAt(int row) const
{
    if (row < 0 || row >= m_rows)
        return {};
    return m_clipOf ? m_ids[row] : m_items[row]->id();
}

int ClipListModel::rowOf(const QUuid &id) const
{
    if (id.isNull())
        return -1;
    // A scan: cheaper than keeping an index of a long list up to date on
    // every keystroke, and the rows asked for are mostly near the top.
    if (m_clipOf) {
        const qsizetype row = m_ids.indexOf(id);
        return row < m_rows ? int(row) : -1;
    }
    for (qsizetype row = 0; row < m_rows; ++row)
        if (m_items[row]->id() == id)
            return int(row);
    return -1;
}

QString ClipListModel::thumbnailSource(const ClipboardItem &item) { return ThumbnailImageProvider::source(item); }

ClipListModel::TileStyle ClipListModel::tileStyle(ItemDisplay::Tile::Style style)
{
    switch (style) {
    case ItemDisplay::Tile::Style::swatch:
        return TileStyle::Swatch;
    case ItemDisplay::Tile::Style::thumbnail:
        return TileStyle::Thumbnail;
    case ItemDisplay::Tile::Style::detector:
        return TileStyle::Detector;
    case ItemDisplay::Tile::Style::type:
        break;
    }
    return TileStyle::Type;
}

ItemDisplay::Tile ClipListModel::tileOf(const ClipboardItem &item) const { return ItemDisplay::tile(item, true); }

// A tile read before the scanners' patterns were compiled: the rows read
// their tiles again once they are.
void ClipListModel::scanLater() const
{
    if (m_scanWatch)
        return;
    m_scanWatch = new QFutureWatcher<void>(const_cast<ClipListModel *>(this));
    connect(m_scanWatch, &QFutureWatcher<void>::finished, this, [this] {
        if (m_rows > 0)
            Q_EMIT const_cast<ClipListModel *>(this)->dataChanged(
                index(0), index(m_rows - 1), {m_roles.tileStyle, m_roles.tileColor, m_roles.tileDetector, m_roles.tileThumbnail});
    });
    m_scanWatch->setFuture(ContentDetector::prepareInBackground());
}

QVariant ClipListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const ClipboardItemPtr clip = itemAt(index.row());
    if (!clip)
        return {};  // deleted meanwhile: the next list leaves it out
    const ClipboardItem &item = *clip;
    if (std::optional<QVariant> shared = sharedData(item, role))
        return *shared;
    return clipData(item, index.row(), role);
}

std::optional<QVariant> ClipListModel::sharedData(const ClipboardItem &item, int role) const
{
    if (role == m_roles.clipId)
        return item.id().toString(QUuid::WithoutBraces);
    if (role == m_roles.kind)
        return ContentKindCache::shared().kind(item).rawValue();
    if (role == m_roles.selected)
        return isSelected(item);
    if (role == m_roles.tileStyle) {
        const ItemDisplay::Tile tile = tileOf(item);
        if (tile.scanPending)
            scanLater();
        return QVariant::fromValue(tileStyle(tile.style));
    }
    if (role == m_roles.tileColor)
        return tileOf(item).color;
    if (role == m_roles.tileDetector) {
        const ItemDisplay::Tile tile = tileOf(item);
        if (tile.scanPending)
            scanLater();
        return tile.detector ? tile.detector->rawValue() : QString();
    }
    if (role == m_roles.tileThumbnail)
        return tileOf(item).style == ItemDisplay::Tile::Style::thumbnail ? thumbnailSource(item) : QString();
    return std::nullopt;
}

void ClipListModel::setItems(const QList<ClipboardItemPtr> &items)
{
    const bool wasById = rowsById();
    replaceRows(
        int(items.size()),
        [&](int o, int n) { return wasById ? m_ids[o] == items[n]->id() : m_items[o] == items[n]; },
        [&] {
            m_items = items;
            m_ids = {};
            m_clipOf = nullptr;
        },
        std::nullopt);
}

void ClipListModel::setRowIds(const QList<QUuid> &ids, ClipOf clipOf, std::optional<QList<int>> keptRowRoles)
{
    Q_ASSERT(clipOf);
    const bool wasById = rowsById();
    replaceRows(
        int(ids.size()), [&](int o, int n) { return (wasById ? m_ids[o] : m_items[o]->id()) == ids[n]; },
        [&] {
            m_ids = ids;
            m_items = {};
            m_clipOf = std::move(clipOf);
        },
        keptRowRoles);
}

void ClipListModel::replaceRows(int newCount, const std::function<bool(int, int)> &same,
                                const std::function<void()> &take, const std::optional<QList<int>> &keptRowRoles)
{
    const int oldCount = count();
    // The common head and tail; a single differing run between them is an
    // insertion or a removal, anything else a new order.
    int head = 0;
    while (head < oldCount && head < newCount && same(head, head))
        ++head;
    int tail = 0;
    while (tail < oldCount - head && tail < newCount - head && same(oldCount - 1 - tail, newCount - 1 - tail))
        ++tail;
    const int removed = oldCount - head - tail;
    const int added = newCount - head - tail;
    if (removed == 0 && added == 0) {
        take();
    } else if (removed == 0) {
        beginInsertRows({}, head, head + added - 1);
        take();
        m_rows = newCount;
        endInsertRows();
    } else if (added == 0) {
        beginRemoveRows({}, head, head + removed - 1);
        take();
        m_rows = newCount;
        endRemoveRows();
    } else {
        // Anything else (a search, a sort): every row is taken again in
        // place, with the count set by rows removed before or added after at
        // the end, so that views keep their delegates. Only the rows that
        // now hold another clip are reported changed (a view reads those
        // anew); the rows shown (m_rows) follow each step; the list is not copied.
        const int common = qMin(oldCount, newCount);
        QList<std::pair<int, int>> runs;  // [first, last] of rows holding another clip
        if (keptRowRoles) {
            for (int row = head; row < common; ++row) {
                if (same(row, row))
                    continue;
                // Runs a few rows apart are reported as one.
                if (!runs.isEmpty() && row - runs.last().second <= 4)
                    runs.last().second = row;
                else
                    runs.append({row, row});
            }
        }
        if (newCount < oldCount) {
            beginRemoveRows({}, newCount, oldCount - 1);
            m_rows = newCount;
            endRemoveRows();
        }
        take();
        for (const auto &[first, last] : std::as_const(runs))
            Q_EMIT dataChanged(index(first), index(last));
        if (newCount > oldCount) {
            beginInsertRows({}, oldCount, newCount - 1);
            m_rows = newCount;
            endInsertRows();
        }
    }
    // The rows that hold the same clip as before: every role read again,
    // or only those asked for.
    if (!keptRowRoles)
        refreshAll();
    else if (!keptRowRoles->isEmpty() && m_rows > 0)
        Q_EMIT dataChanged(index(0), index(m_rows - 1), *keptRowRoles);
    if (oldCount != count())
        Q_EMIT countChanged();
}

void ClipListModel::setSelectedID(const QUuid &id)
{
    if (id == m_selectedID)
        return;
    const QUuid old = std::exchange(m_selectedID, id);
    for (const QUuid &changed : {old, id}) {
        const int row = rowOf(changed);
        if (row >= 0)
            Q_EMIT dataChanged(index(row), index(row), {m_roles.selected});
    }
}

void ClipListModel::refreshAll()
{
    if (m_rows > 0)
        Q_EMIT dataChanged(index(0), index(m_rows - 1));
}

void ClipListModel::refresh(const QUuid &id)
{
    const int row = rowOf(id);
    if (row >= 0)
        Q_EMIT dataChanged(index(row), index(row));
}

void ClipListModel::followChanges(ModelContext *context)
{
    connect(context, &ModelContext::objectChanged, this, [this](PersistentModel *model, int) {
        if (&model->entitySchema() != &ClipboardItem::schema())
            return;
        if (m_changed.isEmpty())
            QMetaObject::invokeMethod(this, &ClipListModel::refreshChanged, Qt::QueuedConnection);
        m_changed.insert(model->modelID());
    });
}

void ClipListModel::refreshChanged()
{
    const QSet<QUuid> changed = std::exchange(m_changed, {});
    qsizetype left = changed.size();
    for (qsizetype row = 0; row < m_rows && left > 0; ++row) {
        if (changed.contains(idAt(int(row)))) {
            Q_EMIT dataChanged(index(int(row)), index(int(row)));
            --left;
        }
    }
}
