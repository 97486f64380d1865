#pragma once

#include "SnippetText.h"

#include <QAbstractListModel>
#include <QUuid>
#include <QtQml/qqmlregistration.h>

// The snippets column: a header row per group, then the group's snippets, in
// display order (SnippetText::grouped). Rebuilt whole on every change.
class SnippetListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the snippets pane's view model.")
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)
public:
    enum Role {
        RowKindRole = Qt::UserRole + 1,   // a RowKind
        SnippetIdRole,
        TitleRole,                        // group key, or the row's title
        ContentLineRole,
        PinnedRole,
        SlotTextRole,
        SelectedRole,
    };
    enum class RowKind {
        HeaderRow,   // a group's title
        SnippetRow,
    };
    Q_ENUM(RowKind)

    explicit SnippetListModel(QObject *parent = nullptr);

    void setGroups(const QList<SnippetText::Group> &groups);
    void setSelectedId(const QUuid &id);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void countChanged();

private:
    struct Row {
        QString header;      // set on a header row
        SnippetPtr snippet;  // set on a snippet row
    };
    QList<Row> m_rows;
    QUuid m_selected;
};
