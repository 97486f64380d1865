#include "MetadataTableModel.h"

int MetadataTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant MetadataTableModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const DetailDisplay::MetadataRow &row = m_rows.at(index.row());
    switch (role) {
    case LabelRole: return row.label;
    case ValueRole:
    case Qt::DisplayRole: return row.value;
    case LastRole: return index.row() == m_rows.size() - 1;
    default: return {};
    }
}

QHash<int, QByteArray> MetadataTableModel::roleNames() const
{
    return {{LabelRole, "label"}, {ValueRole, "value"}, {LastRole, "last"}};
}

void MetadataTableModel::setRows(const QList<DetailDisplay::MetadataRow> &rows)
{
    if (rows == m_rows)
        return;
    // Rows are identified by their place: those both lists have read their
    // new values, the rest come or go at the end, so that another clip
    // makes no row of the table anew.
    const qsizetype oldCount = m_rows.size();
    const qsizetype newCount = rows.size();
    const qsizetype kept = qMin(oldCount, newCount);
    if (newCount < oldCount) {
        beginRemoveRows({}, int(newCount), int(oldCount - 1));
        m_rows.resize(newCount);
        endRemoveRows();
    }
    const QList<DetailDisplay::MetadataRow> old = std::exchange(m_rows, rows.mid(0, kept));
    for (qsizetype row = 0; row < kept; ++row) {
        // The last row draws no hairline: the old last one does once rows follow it.
        const bool wasLast = row == oldCount - 1;
        const bool isLast = row == newCount - 1;
        if (m_rows.at(row) != old.at(row) || wasLast != isLast)
            Q_EMIT dataChanged(index(int(row)), index(int(row)));
    }
    if (newCount > oldCount) {
        beginInsertRows({}, int(oldCount), int(newCount - 1));
        m_rows = rows;
        endInsertRows();
    }
    if (newCount != oldCount)
        Q_EMIT countChanged();
}
