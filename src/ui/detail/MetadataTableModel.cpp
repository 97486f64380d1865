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
    // Rows are identified by their place: same count, only the values change
    // (the rows that read differently).
    if (rows.size() == m_rows.size()) {
        const QList<DetailDisplay::MetadataRow> old = std::exchange(m_rows, rows);
        for (qsizetype row = 0; row < m_rows.size(); ++row)
            if (m_rows.at(row) != old.at(row))
                Q_EMIT dataChanged(index(int(row)), index(int(row)));
        return;
    }
    beginResetModel();
    m_rows = rows;
    endResetModel();
    Q_EMIT countChanged();
}
