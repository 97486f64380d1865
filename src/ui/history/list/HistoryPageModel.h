#pragma once

#include <QAbstractListModel>
#include <QPointer>
#include <QSet>
#include <QtQml/qqmlregistration.h>

// The first `limit` rows of another list model, with its roles: the page of
// the history list that is shown. It pages as item models do: while the
// source has rows beyond the page, canFetchMore() is true and fetchMore()
// appends the next `batch` rows (rowsInserted); a view asks for them when its
// last row comes into reach. The view also reports each row it makes
// (rowMade()): one within `fetchMargin` rows of the page's end fetches the
// next page ahead, between two frames, so that its rows are there before the
// view reaches them. resetPaging() goes back to the first page.
// Changes of the source inside the page are passed on as they are (a layout
// change too: its rows are taken again in place); rows pushed out of the
// page, or pulled into it, are reported as removed or inserted at its end. Each row also reads whether its clip is ticked for
// merging (`isTicked`). Main thread only.
class HistoryPageModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the history window.")
    Q_PROPERTY(int count READ count NOTIFY countChanged FINAL)
    // The source has rows beyond the page (canFetchMore()).
    Q_PROPERTY(bool hasMore READ hasMore NOTIFY hasMoreChanged FINAL)
public:
    // Past the roles of any source.
    static constexpr int IsTickedRole = Qt::UserRole + 0x400;

    // The first page, and each one fetched after it, is `batch` rows long.
    explicit HistoryPageModel(QAbstractItemModel *source, int batch, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;
    // The view made (or reused) the delegate of `row`: near the page's end
    // the next page follows in a step of its own.
    Q_INVOKABLE void rowMade(int row);
    // Rows before the page's end within which a made row fetches ahead (a
    // third of a page by default; 1: only the last row does).
    int fetchMargin() const { return m_fetchMargin; }
    void setFetchMargin(int rows) { m_fetchMargin = qMax(1, rows); }
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return m_count; }
    bool hasMore() const { return m_count < sourceCount(); }
    int batch() const { return m_batch; }
    // The rows the page may hold: the fetched pages, shown as far as the source has rows.
    int limit() const { return m_limit; }
    void setLimit(int limit);
    // Back to the first page (a new search, filter or sidebar row).
    void resetPaging() { setLimit(m_batch); }
    // The ticked clip ids; rows whose tick changes are reported changed.
    void setTicked(const QSet<QString> &clipIds);

Q_SIGNALS:
    void countChanged();
    void hasMoreChanged();

private:
    int sourceCount() const;
    // Grows or shrinks the page to min(limit, source rows).
    void fit();
    void setCount(int count);
    void noteHasMore();

    bool isTicked(int row) const;

    QPointer<QAbstractItemModel> m_source;
    int m_clipIdRole = -1;  // the source's "clipId" role
    QSet<QString> m_ticked;
    int m_batch;
    int m_limit;
    int m_count = 0;
    bool m_hasMore = false;  // as last reported
    // The page is taking a change of its source in (from its "about to" signal
    // to its done one), or reporting one of its own: fetchMore() is ignored
    // then, from a slot of the page's signals; it is asked again afterwards.
    bool m_open = false;
    int m_changing = 0;
    int m_pendingInsert = 0;   // rows of a source insertion that enter the page
    int m_pendingRemove = 0;   // rows of a source removal that leave the page
    bool m_resetting = false;
    bool m_fetchAhead = false;  // a fetch ahead is scheduled
    int m_fetchMargin;
};
