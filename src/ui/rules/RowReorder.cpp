#include "RowReorder.h"

RowReorder::RowReorder(IndexOf indexOf, QObject *parent) : QObject(parent), m_indexOf(std::move(indexOf)) {}

int RowReorder::draggingIndex() const { return m_draggingId.isEmpty() ? -1 : m_indexOf(m_draggingId); }

int RowReorder::effectiveDrop() const
{
    const int i = draggingIndex();
    if (i < 0 || m_dropIndex < 0 || m_dropIndex == i || m_dropIndex == i + 1)
        return -1;
    return m_dropIndex;
}

void RowReorder::begin(const QString &id)
{
    if (id == m_draggingId && m_dropIndex < 0)
        return;
    m_draggingId = id;
    m_steppedId.clear();
    m_dropIndex = -1;
    Q_EMIT changed();
}

void RowReorder::aim(int index, qreal y, qreal height)
{
    if (m_draggingId.isEmpty() || index < 0)
        return;
    const int gap = gapAt(index, y, height);
    if (gap == m_dropIndex)
        return;
    m_dropIndex = gap;
    Q_EMIT changed();
}

bool RowReorder::drop()
{
    if (m_draggingId.isEmpty() || m_dropIndex < 0)
        return false;
    const QString id = m_draggingId;
    const int gap = m_dropIndex;
    m_dropIndex = -1;
    Q_EMIT changed();
    Q_EMIT moveRequested(id, gap);
    return true;
}

void RowReorder::end()
{
    if (m_draggingId.isEmpty() && m_dropIndex < 0)
        return;
    m_draggingId.clear();
    m_dropIndex = -1;
    Q_EMIT changed();
}

int RowReorder::gapAt(int index, qreal y, qreal height) { return y < height * 0.5 ? index : index + 1; }

std::optional<int> RowReorder::destination(int from, int gap, int count)
{
    if (from < 0 || from >= count)
        return std::nullopt;
    const int t = qBound(0, gap, count);
    if (t == from || t == from + 1)
        return std::nullopt;
    return from < t ? t - 1 : t;
}

void RowReorder::step(const QString &id, int by)
{
    const int from = m_indexOf(id);
    if (from < 0 || by == 0)
        return;
    m_steppedId = id;
    Q_EMIT changed();
    Q_EMIT moveRequested(id, by < 0 ? from + by : from + by + 1);
}

void RowReorder::stepSettled()
{
    if (m_steppedId.isEmpty())
        return;
    m_steppedId.clear();
    Q_EMIT changed();
}
