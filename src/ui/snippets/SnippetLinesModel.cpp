#include "SnippetLinesModel.h"

SnippetChunkModel::SnippetChunkModel(const QList<SnippetText::Chunk> &chunks, const SnippetText::Fill &fill,
                                     QObject *parent)
    : QAbstractListModel(parent), m_chunks(chunks)
{
    for (const SnippetText::Chunk &c : m_chunks)
        m_expanded.append(SnippetText::expanded(c, fill));
}

int SnippetChunkModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(m_chunks.size()); }

QVariant SnippetChunkModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    switch (role) {
    case TextRole: return m_chunks.at(index.row()).text;
    case TokenRole: return m_chunks.at(index.row()).token;
    case ExpandedRole: return m_expanded.at(index.row());
    default: return {};
    }
}

QHash<int, QByteArray> SnippetChunkModel::roleNames() const
{
    return {{TextRole, "text"}, {TokenRole, "token"}, {ExpandedRole, "expanded"}};
}

SnippetLinesModel::SnippetLinesModel(QObject *parent) : QAbstractListModel(parent) {}

void SnippetLinesModel::setContent(const QString &content, const SnippetText::Fill &fill)
{
    beginResetModel();
    // The old chunk models go once the views have let go of them.
    for (SnippetChunkModel *m : std::as_const(m_chunks))
        m->deleteLater();
    m_chunks.clear();
    m_lines = SnippetText::lines(content);
    for (const QString &line : std::as_const(m_lines))
        m_chunks.append(new SnippetChunkModel(SnippetText::chunks(line), fill, this));
    endResetModel();
}

int SnippetLinesModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(m_lines.size()); }

QVariant SnippetLinesModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    switch (role) {
    case ChunksRole: return QVariant::fromValue(static_cast<QObject *>(m_chunks.at(index.row())));
    case LineRole: return m_lines.at(index.row());
    default: return {};
    }
}

QHash<int, QByteArray> SnippetLinesModel::roleNames() const { return {{ChunksRole, "chunks"}, {LineRole, "line"}}; }
