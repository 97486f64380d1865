#pragma once

#include "DetailDisplay.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

// The rows of the detail pane's metadata table: label, value, and whether
// the row is the last (which draws no hairline under it).
class MetadataTableModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the detail pane.")
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)

public:
    enum Role { LabelRole = Qt::UserRole + 1, ValueRole, LastRole };
    Q_ENUM(Role)

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    QList<DetailDisplay::MetadataRow> rows() const { return m_rows; }
    // Changes only the rows that differ.
    void setRows(const QList<DetailDisplay::MetadataRow> &rows);

Q_SIGNALS:
    void countChanged();

private:
    QList<DetailDisplay::MetadataRow> m_rows;
};
