#pragma once

#include "ClipboardItem.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

class ModelContext;
class QImage;

// The shared clip operations over one model context: the history newest
// first, duplicate candidates, the retention delete, pin toggling, content
// replacement, the trim to the item limit, the history import and image
// re-encoding. Every change is saved at once; store errors (StoreError) reach
// the caller unchanged. Main thread only.
class PersistenceService
{
public:
    explicit PersistenceService(ModelContext &modelContext) : m_modelContext(modelContext) {}

    ModelContext &modelContext() const { return m_modelContext; }
    // The byte budget of captured images.
    qint64 maxImageSize = 5000000;

    // Every clip, newest first.
    QList<ClipboardItemPtr> fetchAllItems();
    // At most `limit` clips of this raw type, newest first.
    QList<ClipboardItemPtr> fetchRecentDuplicateCandidates(const QString &type, qint64 limit);
    // Deletes the unpinned clips captured more than `days` calendar days ago,
    // saves and prints "Deleted N items older than D days".
    void deleteItemsOlderThan(int days);
    void togglePin(ClipboardItem &item);
    // Replaces content and type and moves the clip to the top (timestamp now).
    void updateItemContent(ClipboardItem &item, const QByteArray &newContent, ClipboardType newType);
    // Deletes the oldest unpinned clips above the "maxItems" limit.
    void cleanupOldItems();
    // Imports a history export file; returns the number of clips added.
    qint64 importHistory(const QString &filePath);

    // Re-encodes an image to fit `maxSizeBytes`: PNG when it fits, else JPEG
    // at quality 0.8 down to 0.1; the last JPEG when nothing fits; nothing
    // when the image cannot be read or encoded.
    static std::optional<QByteArray> compressImage(const QImage &image, qint64 maxSizeBytes);
    // The same for encoded image bytes, decoded under an allocation limit so
    // that a hostile image cannot exhaust memory.
    static std::optional<QByteArray> compressImage(const QByteArray &encoded, qint64 maxSizeBytes);

private:
    ModelContext &m_modelContext;
};
