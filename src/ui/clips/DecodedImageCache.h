#pragma once

#include <QCache>
#include <QHash>
#include <QImage>
#include <QMetaObject>
#include <QMutex>
#include <QMutexLocker>
#include <QObject>
#include <QThreadPool>

#include <algorithm>
#include <functional>
#include <utility>

// Images decoded off the main thread, kept by key in a cache bounded by their
// bytes. Each key holds one revision; asking for a newer one starts its decode
// and answers with the older image until it is ready. A revision whose decode
// gave no image is remembered and not tried again. Decodes finish on the
// owner's thread, which reports them through `finished`; the owner outlives
// them. Owner's thread only, except `peek`.
template <typename Key>
class DecodedImageCache
{
public:
    enum class State { loading, ready, undecodable };

    DecodedImageCache(QObject *owner, qint64 maxCost, std::function<void(const Key &)> finished)
        : m_owner(owner), m_finished(std::move(finished))
    {
        m_cache.setMaxCost(maxCost);
    }
    DecodedImageCache(const DecodedImageCache &) = delete;
    DecodedImageCache &operator=(const DecodedImageCache &) = delete;

    // The state of `key` at `revision`; `image` receives the image of that
    // revision when ready, else the one of an older revision (or nothing).
    // `makeDecode` is called only when a decode starts, on this thread, and
    // gives the function that decodes on the pool.
    template <typename MakeDecode>
    State request(const Key &key, quint64 revision, MakeDecode &&makeDecode, QImage *image = nullptr)
    {
        QImage current;
        {
            QMutexLocker lock(&m_mutex);
            if (const Entry *entry = m_cache.object(key)) {
                if (entry->revision == revision) {
                    if (image)
                        *image = entry->image;
                    return State::ready;
                }
                current = entry->image;
            }
        }
        if (image)
            *image = current;
        if (const auto it = m_undecodable.constFind(key); it != m_undecodable.cend() && *it == revision) {
            if (image)
                *image = QImage();
            return State::undecodable;
        }
        if (const auto it = m_pending.constFind(key); it != m_pending.cend() && *it == revision)
            return State::loading;
        m_pending.insert(key, revision);
        ++m_decodes;
        // On Qt's shared pool, which the application waits for as it ends:
        // a decode under way calls back into this cache.
        QThreadPool::globalInstance()->start(
            [this, key, revision, decode = std::function<QImage()>(std::forward<MakeDecode>(makeDecode)())] {
                const QImage decoded = decode();
                QMetaObject::invokeMethod(
                    m_owner, [this, key, revision, decoded] { finish(key, revision, decoded); },
                    Qt::QueuedConnection);
            });
        return State::loading;
    }

    // The image the cache holds for a key, from any thread.
    QImage peek(const Key &key) const
    {
        QMutexLocker lock(&m_mutex);
        const Entry *entry = m_cache.object(key);
        return entry ? entry->image : QImage();
    }

    void setMaxCost(qint64 bytes)
    {
        QMutexLocker lock(&m_mutex);
        m_cache.setMaxCost(bytes);
    }

    void clear()
    {
        QMutexLocker lock(&m_mutex);
        m_cache.clear();
        m_undecodable.clear();
    }

    // Decodes started so far.
    int decodeCount() const { return m_decodes; }

private:
    void finish(const Key &key, quint64 revision, const QImage &image)
    {
        if (const auto it = m_pending.constFind(key); it == m_pending.cend() || *it != revision)
            return;  // a newer decode is under way
        m_pending.remove(key);
        {
            QMutexLocker lock(&m_mutex);
            if (image.isNull()) {
                m_undecodable.insert(key, revision);
                m_cache.remove(key);
            } else {
                m_undecodable.remove(key);
                m_cache.insert(key, new Entry{image, revision}, std::max<qint64>(1, image.sizeInBytes()));
            }
        }
        m_finished(key);
    }

    struct Entry {
        QImage image;
        quint64 revision = 0;
    };
    QObject *m_owner;
    std::function<void(const Key &)> m_finished;
    mutable QMutex m_mutex;              // guards m_cache for peek()
    QCache<Key, Entry> m_cache;          // cost: bytes of the image
    QHash<Key, quint64> m_pending;       // decodes under way, by revision
    QHash<Key, quint64> m_undecodable;   // revisions that gave no image
    int m_decodes = 0;
};
