#include "HistoryPageModel.h"

#include <QTimer>

HistoryPageModel::HistoryPageModel(QAbstractItemModel *source, int batch, QObject *parent)
    : QAbstractListModel(parent), m_source(source), m_batch(qMax(1, batch)), m_limit(m_batch),
      m_fetchMargin(qMax(1, m_batch / 3))
{
    m_count = qMin(m_limit, sourceCount());
    m_hasMore = hasMore();
    m_clipIdRole = source->roleNames().key(QByteArrayLiteral("clipId"), -1);
    connect(source, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
        m_open = true;
        m_resetting = true;
        beginResetModel();
    });
    connect(source, &QAbstractItemModel::modelReset, this, [this] {
        m_resetting = false;
        const int before = m_count;
        m_count = qMin(m_limit, sourceCount());
        endResetModel();
        if (before != m_count)
            Q_EMIT countChanged();
        m_open = false;
    });
    connect(source, &QAbstractItemModel::rowsAboutToBeInserted, this, [this](const QModelIndex &, int first, int last) {
        m_open = true;
        m_pendingInsert = 0;
        if (first >= m_limit)
            return;
        if (last < m_limit) {
            m_pendingInsert = last - first + 1;
            beginInsertRows({}, first, last);
            return;
        }
        // Across the page's end: the rows from `first` on leave the page
        // before the new ones come in (fit(), once they are there).
        if (first < m_count) {
            beginRemoveRows({}, first, m_count - 1);
            m_count = first;
            endRemoveRows();
            Q_EMIT countChanged();
        }
    });
    connect(source, &QAbstractItemModel::rowsInserted, this, [this] {
        if (m_pendingInsert > 0) {
            m_count += std::exchange(m_pendingInsert, 0);
            endInsertRows();
            Q_EMIT countChanged();
        }
        fit();  // rows pushed past the limit leave, new ones in reach enter
        m_open = false;
    });
    connect(source, &QAbstractItemModel::rowsAboutToBeRemoved, this, [this](const QModelIndex &, int first, int last) {
        m_open = true;
        m_pendingRemove = 0;
        if (first >= m_count)
            return;
        const int end = qMin(last, m_count - 1);
        m_pendingRemove = end - first + 1;
        beginRemoveRows({}, first, end);
    });
    connect(source, &QAbstractItemModel::rowsRemoved, this, [this] {
        if (m_pendingRemove > 0) {
            m_count -= std::exchange(m_pendingRemove, 0);
            endRemoveRows();
            Q_EMIT countChanged();
        }
        fit();
        m_open = false;
    });
    connect(source, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex &topLeft, const QModelIndex &bottomRight, const QList<int> &roles) {
                if (m_resetting || topLeft.row() >= m_count)
                    return;
                ++m_changing;
                Q_EMIT dataChanged(index(topLeft.row()), index(qMin(bottomRight.row(), m_count - 1)), roles);
                --m_changing;
            });
    // A layout change keeps the source's count: the page's rows are taken
    // again in place (the view keeps its delegates). Moves: the page is read
    // again as a whole.
    connect(source, &QAbstractItemModel::layoutAboutToBeChanged, this,
            [this](const QList<QPersistentModelIndex> &, QAbstractItemModel::LayoutChangeHint hint) {
                m_open = true;
                Q_EMIT layoutAboutToBeChanged({}, hint);
            });
    connect(source, &QAbstractItemModel::layoutChanged, this,
            [this](const QList<QPersistentModelIndex> &, QAbstractItemModel::LayoutChangeHint hint) {
                Q_EMIT layoutChanged({}, hint);
                m_open = false;
                fit();
            });
    connect(source, &QAbstractItemModel::rowsAboutToBeMoved, this, [this] {
        m_open = true;
        beginResetModel();
    });
    connect(source, &QAbstractItemModel::rowsMoved, this, [this] {
        m_count = qMin(m_limit, sourceCount());
        endResetModel();
        Q_EMIT countChanged();
        m_open = false;
    });
    // Whether more can be fetched follows the source's rows as well as the
    // page's, once the page has followed the change.
    connect(source, &QAbstractItemModel::rowsInserted, this, &HistoryPageModel::noteHasMore);
    connect(source, &QAbstractItemModel::rowsRemoved, this, &HistoryPageModel::noteHasMore);
    connect(source, &QAbstractItemModel::modelReset, this, &HistoryPageModel::noteHasMore);
    connect(source, &QAbstractItemModel::layoutChanged, this, &HistoryPageModel::noteHasMore);
    connect(this, &HistoryPageModel::countChanged, this, &HistoryPageModel::noteHasMore);
}

int HistoryPageModel::sourceCount() const { return m_source ? m_source->rowCount() : 0; }

int HistoryPageModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : m_count; }

bool HistoryPageModel::canFetchMore(const QModelIndex &parent) const { return !parent.isValid() && hasMore(); }

void HistoryPageModel::fetchMore(const QModelIndex &parent)
{
    if (m_changing > 0 || m_open)
        return;
    if (canFetchMore(parent))
        setLimit(qMin(sourceCount(), m_count + m_batch));
}

void HistoryPageModel::rowMade(int row)
{
    if (m_fetchAhead || row < m_count - fetchMargin() || !hasMore())
        return;
    // Not from inside the view's layout: the rows come in before the next frame.
    // A page fetched meanwhile (the view's own fetch at the last row) is the one asked for.
    m_fetchAhead = true;
    QTimer::singleShot(0, this, [this, count = m_count] {
        m_fetchAhead = false;
        if (m_count == count)
            fetchMore({});
    });
}

void HistoryPageModel::noteHasMore()
{
    if (hasMore() == m_hasMore)
        return;
    m_hasMore = !m_hasMore;
    Q_EMIT hasMoreChanged();
}

QVariant HistoryPageModel::data(const QModelIndex &index, int role) const
{
    if (!m_source || !checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    if (role == IsTickedRole)
        return isTicked(index.row());
    return m_source->data(m_source->index(index.row(), 0), role);
}

QHash<int, QByteArray> HistoryPageModel::roleNames() const
{
    QHash<int, QByteArray> names = m_source ? m_source->roleNames() : QAbstractListModel::roleNames();
    names.insert(IsTickedRole, QByteArrayLiteral("isTicked"));
    return names;
}

bool HistoryPageModel::isTicked(int row) const
{
    if (m_ticked.isEmpty() || m_clipIdRole < 0)
        return false;
    return m_ticked.contains(m_source->data(m_source->index(row, 0), m_clipIdRole).toString());
}

void HistoryPageModel::setTicked(const QSet<QString> &clipIds)
{
    if (clipIds == m_ticked)
        return;
    // The rows whose tick changes, as one run from the first to the last.
    int first = -1;
    int last = -1;
    for (int row = 0; row < m_count && m_clipIdRole >= 0; ++row) {
        const QString id = m_source->data(m_source->index(row, 0), m_clipIdRole).toString();
        if (m_ticked.contains(id) != clipIds.contains(id)) {
            if (first < 0)
                first = row;
            last = row;
        }
    }
    m_ticked = clipIds;
    if (first < 0)
        return;
    ++m_changing;
    Q_EMIT dataChanged(index(first), index(last), {IsTickedRole});
    --m_changing;
}

void HistoryPageModel::setLimit(int limit)
{
    limit = qMax(0, limit);
    if (limit == m_limit)
        return;
    m_limit = limit;
    fit();
}

void HistoryPageModel::fit() { setCount(qMin(m_limit, sourceCount())); }

void HistoryPageModel::setCount(int count)
{
    if (count == m_count)
        return;
    ++m_changing;
    if (count > m_count) {
        beginInsertRows({}, m_count, count - 1);
        m_count = count;
        endInsertRows();
    } else {
        beginRemoveRows({}, count, m_count - 1);
        m_count = count;
        endRemoveRows();
    }
    Q_EMIT countChanged();
    --m_changing;
}
