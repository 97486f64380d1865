#pragma once

#include <QAbstractListModel>
#include <QPointer>
#include <QSet>
#include <QtQml/qqmlregistration.h>

// The first `limit` rows of another list model, with its roles: the page of
// the history list that is shown. Changes of the source inside the page are
// passed on as they are; rows pushed out of the page, or pulled into it, are
// reported as removed or inserted at its end. Each row also reads whether its
// clip is ticked for merging (`isTicked`). Main thread only.
class HistoryPageModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the history window.")
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    // Past the roles of any source.
    static constexpr int IsTickedRole = Qt::UserRole + 0x400;

    explicit HistoryPageModel(QAbstractItemModel *source, int limit, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return m_count; }
    int limit() const { return m_limit; }
    void setLimit(int limit);
    // The ticked clip ids; rows whose tick changes are reported changed.
    void setTicked(const QSet<QString> &clipIds);

Q_SIGNALS:
    void countChanged();

private:
    int sourceCount() const;
    // Grows or shrinks the page to min(limit, source rows).
    void fit();
    void setCount(int count);

    bool isTicked(int row) const;

    QPointer<QAbstractItemModel> m_source;
    int m_clipIdRole = -1;  // the source's "clipId" role
    QSet<QString> m_ticked;
    int m_limit;
    int m_count = 0;
    int m_pendingInsert = 0;   // rows of a source insertion that enter the page
    int m_pendingRemove = 0;   // rows of a source removal that leave the page
    bool m_resetting = false;
};
