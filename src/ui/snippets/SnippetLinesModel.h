#pragma once

#include "SnippetText.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

// One line of a template: its chunks, each with the text a paste would put
// in its place right now.
class SnippetChunkModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by SnippetLinesModel.")
public:
    enum Role { TextRole = Qt::UserRole + 1, TokenRole, ExpandedRole };

    SnippetChunkModel(const QList<SnippetText::Chunk> &chunks, const SnippetText::Fill &fill, QObject *parent);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QList<SnippetText::Chunk> m_chunks;
    QStringList m_expanded;
};

// The lines of the selected snippet's template, for the Template card and
// the "Pastes as" card alike.
class SnippetLinesModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the snippets pane's view model.")
public:
    enum Role { ChunksRole = Qt::UserRole + 1, LineRole };

    explicit SnippetLinesModel(QObject *parent = nullptr);

    void setContent(const QString &content, const SnippetText::Fill &fill);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QStringList m_lines;
    QList<SnippetChunkModel *> m_chunks;
};
