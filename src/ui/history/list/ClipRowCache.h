#pragma once

#include "platform/base/BackgroundJob.h"
#include "store/ClipboardItem.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QUuid>

#include <functional>
#include <memory>

class ModelContext;
class QObject;

// The clips of a list's rows, read by id as the rows are drawn: a row not
// held reads the page of rows around it in one query of the store, and at
// most `capacity` clips are held (those read longest ago go first), so a
// list of any length holds a few pages of clip objects. A clip held elsewhere
// stays the same object (the store context's).
//
// With reads in the background (setReadsInBackground()), pages are read on a
// worker with a store connection of its own and taken over by the
// context in one step on the owner's thread: readFirst() reads the rows a new
// list draws first before it is shown, and a row drawn near the edge of what
// is held reads the next page ahead. A row asked for before its clip is
// held is read at once, as without (its read under way is not waited for).
// A clip saved or deleted while its read is under way (forget()) is not taken
// from that read. Main thread only.
class ClipRowCache
{
public:
    explicit ClipRowCache(ModelContext *context, qsizetype capacity = 600, int page = 100);
    ~ClipRowCache();
    ClipRowCache(const ClipRowCache &) = delete;
    ClipRowCache &operator=(const ClipRowCache &) = delete;

    // Reads ahead off the main thread, handing the clips back on `owner`'s
    // thread; null: every read is made where it is asked for. Only a store
    // file can be read so.
    void setReadsInBackground(QObject *owner);
    bool readsInBackground() const { return bool(m_reading); }
    // Runs on the reading thread after each read, before it is handed back (tests).
    void setReadHook(std::function<void()> hook) { m_readHook = std::move(hook); }

    // The clip of row `row` of `ids` (null when it is no longer stored).
    ClipboardItemPtr clipAt(const QList<QUuid> &ids, int row);
    // One clip by id, read alone when it is not held (null when not stored).
    ClipboardItemPtr clip(const QUuid &id);
    // Reads the clips of `ids` not held off this thread, then calls `done`
    // on a later turn; false (and no call) when they are all held or nothing
    // is read in the background. A newer call replaces `done`.
    bool readFirst(const QList<QUuid> &ids, std::function<void()> done);
    // A read is under way.
    bool isReading() const { return m_reading && m_reading->isRunning(); }
    // The clips of these ids are read again when next asked for.
    void forget(const QList<QUuid> &ids);
    // Holds no clips but those of `ids` that it holds now.
    void keepOnly(const QList<QUuid> &ids);
    // Holds nothing, and drops the read under way (its `done` is not called).
    void clear();

    qsizetype size() const { return m_clips.size(); }
    qsizetype capacity() const { return m_capacity; }

private:
    struct Held {
        ClipboardItemPtr clip;
        quint64 used = 0;
    };
    struct ReadJob;
    // The rows of `ids` within a page around `row` whose clips are not held.
    QList<QUuid> missingAround(const QList<QUuid> &ids, int row) const;
    void read(const QList<QUuid> &ids);
    void hold(QList<ClipboardItemPtr> clips, const QSet<QUuid> &skip = {});
    void startRead(const QList<QUuid> &ids);
    void landRead(std::unique_ptr<ReadJob> job);
    // Near the edge of what is held around `row`, the next page is read ahead.
    void readAhead(const QList<QUuid> &ids, int row);
    void trim();

    QPointer<ModelContext> m_context;
    qsizetype m_capacity;
    int m_page;
    quint64 m_clock = 0;
    QHash<QUuid, Held> m_clips;

    QPointer<QObject> m_owner;
    std::unique_ptr<BackgroundJob<ReadJob>> m_reading;
    QSet<QUuid> m_inFlight;  // the ids of the read under way
    QSet<QUuid> m_changed;   // of those, saved or deleted since it started
    std::function<void()> m_whenRead;
    std::function<void()> m_readHook;
};
