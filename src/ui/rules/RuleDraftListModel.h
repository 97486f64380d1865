#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QtQml/qqmlregistration.h>

// A list of the draft being edited (its conditions or its actions), one row
// each, every row with an id of its own (`Row::id`). The edits of the rows are
// made here: every edit emits `edited`, rows added or removed `countChanged`.
class RuleDraftListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    int rowCount(const QModelIndex &parent = QModelIndex()) const override { return parent.isValid() ? 0 : count(); }
    virtual int count() const = 0;

Q_SIGNALS:
    void countChanged();
    void edited();

protected:
    using QAbstractListModel::QAbstractListModel;

    // The roles that read where a row stands (first, last): the rows beside
    // one added or removed read them anew.
    virtual QList<int> placeRoles() const { return {}; }

    template <typename Row>
    void resetRows(QList<Row> &rows, const QList<Row> &with)
    {
        const qsizetype before = rows.size();
        beginResetModel();
        rows = with;
        endResetModel();
        if (rows.size() != before)
            Q_EMIT countChanged();
        Q_EMIT edited();
    }

    template <typename Row>
    void appendRow(QList<Row> &rows, const Row &row)
    {
        const int at = int(rows.size());
        beginInsertRows({}, at, at);
        rows.append(row);
        endInsertRows();
        // The row before is no longer the last one.
        if (at > 0 && !placeRoles().isEmpty())
            Q_EMIT dataChanged(index(at - 1), index(at - 1), placeRoles());
        Q_EMIT countChanged();
        Q_EMIT edited();
    }

    // Runs `edit` on a copy of row `row`; a copy that differs takes its place.
    template <typename Row, typename Edit>
    void changeRow(QList<Row> &rows, int row, Edit edit)
    {
        if (row < 0 || row >= rows.size())
            return;
        Row changed = rows.at(row);
        edit(changed);
        if (changed == rows.at(row))
            return;
        rows[row] = changed;
        Q_EMIT dataChanged(index(row), index(row));
        Q_EMIT edited();
    }

    // Every row with the id of row `row` goes (ids are unique, so this one).
    template <typename Row>
    void removeRowAt(QList<Row> &rows, int row)
    {
        if (row < 0 || row >= rows.size())
            return;
        const auto id = rows.at(row).id;
        for (int i = int(rows.size()) - 1; i >= 0; --i) {
            if (rows.at(i).id != id)
                continue;
            beginRemoveRows({}, i, i);
            rows.removeAt(i);
            endRemoveRows();
        }
        // The first and last rows may be others now.
        if (!rows.isEmpty() && !placeRoles().isEmpty())
            Q_EMIT dataChanged(index(0), index(int(rows.size()) - 1), placeRoles());
        Q_EMIT countChanged();
        Q_EMIT edited();
    }
};
