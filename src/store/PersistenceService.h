#pragma once

#include "ClipboardItem.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

class ModelContext;
class QImage;

// What an import did: clips added, and records that could not be read and
// were left out (clips already in the history are neither); of the clips
// added, the previews cut to what a captured clip keeps and the tags left out.
struct HistoryImportResult {
    qint64 added = 0;
    qint64 skipped = 0;
    qint64 shortenedPreviews = 0;
    qint64 droppedTags = 0;
};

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
    void togglePin(ClipboardItem &item);
    // Replaces content and type and moves the clip to the top (timestamp now);
    // size and preview follow the new content, and a truncation mark goes.
    // `beforeSave` may adjust the clip further before it is saved.
    void updateItemContent(ClipboardItem &item, const QByteArray &newContent, ClipboardType newType,
                           const std::function<void(ClipboardItem &)> &beforeSave = {});
    // Inserts a new clip and saves, then trims the history to the item limit.
    void saveClipboardItem(const ClipboardItemPtr &item);
    // Deletes the oldest unpinned clips above the "maxItems" limit.
    void cleanupOldItems();
    // The same without saving: the removals join the context's pending
    // changes (counted with them), for a caller that saves them in one go.
    // Returns how many clips it removed.
    qsizetype removeItemsOverLimit();
    // Imports a history export file. A file that cannot be read, is too large,
    // or is not a JSON array throws StoreError before anything changes; a
    // record that cannot be read is skipped and counted; a clip whose type
    // and whole content are already stored is left out. An added clip keeps
    // what a captured one would: a preview of 200 characters and at most 10
    // tags of up to 30 characters; what is cut is counted.
    HistoryImportResult importHistory(const QString &filePath);
    // Files larger than this are refused.
    static constexpr qint64 maxImportFileSize = qint64(1) << 30;

    // Re-encodes an image to fit `maxSizeBytes`: PNG when it fits, else JPEG
    // at quality 0.8 down to 0.1; the last JPEG when nothing fits; nothing
    // when the image cannot be read or encoded. `offeredPngBytes`: the size
    // of the PNG the image was read from (-1: none), which spares work only.
    static std::optional<QByteArray> compressImage(const QImage &image, qint64 maxSizeBytes, qint64 offeredPngBytes = -1);
    // The same for encoded image bytes, decoded under an allocation limit so
    // that a hostile image cannot exhaust memory.
    static std::optional<QByteArray> compressImage(const QByteArray &encoded, qint64 maxSizeBytes);

private:
    ModelContext &m_modelContext;
};
