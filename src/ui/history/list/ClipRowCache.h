#pragma once

#include "store/ClipboardItem.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QUuid>

class ModelContext;

// The clips of a list's rows, read by id as the rows are drawn: a row not
// held reads the page of rows around it in one query of the store, and at
// most `capacity` clips are held (those read longest ago go first), so a
// list of any length holds a few pages of clip objects. A clip held elsewhere
// stays the same object (the store context's). Main thread only.
class ClipRowCache
{
public:
    explicit ClipRowCache(ModelContext *context, qsizetype capacity = 600, int page = 100);

    // The clip of row `row` of `ids` (null when it is no longer stored).
    ClipboardItemPtr clipAt(const QList<QUuid> &ids, int row);
    // One clip by id, read alone when it is not held (null when not stored).
    ClipboardItemPtr clip(const QUuid &id);
    // The clips of these ids are read again when next asked for.
    void forget(const QList<QUuid> &ids);
    // Holds no clips but those of `ids` that it holds now.
    void keepOnly(const QList<QUuid> &ids);
    void clear();

    qsizetype size() const { return m_clips.size(); }
    qsizetype capacity() const { return m_capacity; }

private:
    struct Held {
        ClipboardItemPtr clip;
        quint64 used = 0;
    };
    void read(const QList<QUuid> &ids);
    void trim();

    QPointer<ModelContext> m_context;
    qsizetype m_capacity;
    int m_page;
    quint64 m_clock = 0;
    QHash<QUuid, Held> m_clips;
};
