#pragma once

#include "Predicate.h"
#include "Schema.h"

#include <QByteArrayView>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QUuid>

#include <atomic>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

struct StoreConnection;
class SqlStatement;

// A read-only connection of its own to a store file, for reading the big
// fields of many rows off the main thread while the container's connection
// goes on working. It sees what was saved when each read starts. Belongs to
// the thread that uses it.
class PersistentModel;

class StoreReader
{
public:
    // Opens the store file read-only. Throws StoreError.
    explicit StoreReader(const QString &path);
    ~StoreReader();
    StoreReader(const StoreReader &) = delete;
    StoreReader &operator=(const StoreReader &) = delete;

    // Reads lazy field `field` of the rows given as (row, index) pairs, a
    // batch of rows per query; `sink` gets the index and the stored bytes of
    // each row found (valid during the call only). Rows that are gone get no
    // call. Throws StoreError.
    void readLazyBatch(const EntitySchema &entity, int field, QList<std::pair<qint64, qsizetype>> rows,
                       const std::function<void(qsizetype, QByteArrayView)> &sink);

    // Every record of `entity` in the order of `sorts` (ties in stored
    // order), each read as a fetch reads it but belonging to no context: a
    // context takes them over on its own thread (ModelContext::adopt()).
    // Stops early, with what was read so far, once `cancelled` is set.
    // Throws StoreError.
    QList<std::shared_ptr<PersistentModel>> readAll(const EntitySchema &entity, const QList<SortDescriptor> &sorts,
                                                    const std::atomic<bool> *cancelled = nullptr);

    // The records of `entity` that `predicate` selects, in stored order, read
    // as readAll() reads them (for a context to take over). Throws StoreError.
    QList<std::shared_ptr<PersistentModel>> readMatching(const EntitySchema &entity, const Predicate &predicate);

    // Aggregates over the stored clips, counted by the database without
    // loading any clip. Each throws StoreError.

    // Clips whose timestamp lies in [from, to); an invalid bound is open.
    qint64 countClips(const QDateTime &from = {}, const QDateTime &to = {});
    // Clips of each stored type name.
    QList<std::pair<QString, qint64>> countClipsByType();
    struct SourceAppCount {
        std::optional<QString> name;
        std::optional<QString> bundleID;  // the smallest one stored among the group's clips
        qint64 count = 0;
    };
    // Clips of each source application name (clips without one form one group).
    QList<SourceAppCount> countClipsBySourceApp();
    // A text clip (any type but image, file, colour and link) as the index
    // of types and timestamps lists it: read without the row itself.
    struct TextClipRow {
        qint64 row = 0;
        qint64 timestampMs = 0;
    };
    // The small fields of a text clip, enough to tell whether it holds code
    // without its content.
    struct TextClip {
        QString type;
        qint64 size = 0;
        std::optional<QString> fileExtension;
        std::optional<QString> sourceFileName;
        QString preview;
    };
    // Text clips whose language was guessed and stored, and how many of them
    // hold code.
    struct GuessedText {
        qint64 clips = 0;
        qint64 code = 0;
    };
    GuessedText countGuessedText();
    // Visits every text clip whose language is not stored; for those where `visit` returns true,
    // `details` gets the clip's small fields too (read from its row).
    void forEachTextClip(const std::function<bool(const TextClipRow &)> &visit,
                         const std::function<void(const TextClipRow &, const TextClip &)> &details);
    // At most `limit` text clips whose language is not stored, with their
    // small fields, by row from the one after `afterRow` on.
    QList<std::pair<TextClipRow, TextClip>> textClipsWithoutLanguage(qint64 afterRow, int limit);

    // What the history's index keeps of a clip, read straight from its row
    // without making a clip. The texts are the stored UTF-8, valid during
    // the visit only.
    struct IndexRow {
        qint64 row = 0;
        QUuid id;
        qint64 timestampMs = 0;
        QByteArrayView type;
        std::optional<QByteArrayView> sourceAppName;
        QByteArrayView tagsJson;  // the stored list
        bool isPinned = false;
        qint64 copyCount = 0;
        qint64 size = 0;
        // The stored language guess ("" for none); nothing while not guessed.
        std::optional<QByteArrayView> codeLanguage;
        // Only while not guessed: what a guess reads besides the content.
        QByteArrayView preview;
        std::optional<QByteArrayView> fileExtension;
        std::optional<QByteArrayView> sourceFileName;
    };
    // Visits every clip, in stored order; stops early once `cancelled` is
    // set. Throws StoreError.
    void forEachIndexRow(const std::function<void(const IndexRow &)> &visit,
                         const std::atomic<bool> *cancelled = nullptr);
    // Visits the clips of `ids` that exist. Throws StoreError.
    void indexRowsOf(const QList<QUuid> &ids, const std::function<void(const IndexRow &)> &visit);

    // What the history's search reads of a clip, straight from its row: the
    // stored UTF-8 texts and JSON lists, valid during the visit only.
    struct SearchRow {
        qint64 row = 0;
        QByteArrayView type;
        QByteArrayView preview;
        std::optional<QByteArrayView> sourceAppName;
        std::optional<QByteArrayView> sourceFileName;
        std::optional<QByteArrayView> fileExtension;
        QByteArrayView tagsJson;
        std::optional<QByteArrayView> imageTextContent;
        std::optional<QByteArrayView> ocrDetectedColors;  // JSON lists
        std::optional<QByteArrayView> ocrDetectedURLs;
        std::optional<QByteArrayView> ocrCodeLanguage;
        // The content of any clip but an image (empty when none is stored);
        // nothing when it is longer than the bytes asked for.
        std::optional<QByteArrayView> content;
    };
    // Visits every clip, in stored order, with contents up to `contentLimit`
    // bytes; stops early once `cancelled` is set. Throws StoreError.
    void forEachSearchRow(qint64 contentLimit, const std::function<void(const SearchRow &)> &visit,
                          const std::atomic<bool> *cancelled = nullptr);
    // The same for the clips of these store rows that exist. Throws StoreError.
    void searchRowsOf(const QList<qint64> &rows, qint64 contentLimit,
                      const std::function<void(const SearchRow &)> &visit);

    // Visits the stored preview (UTF-8, valid during the visit) of the clips
    // of these store rows that exist; stops early once `cancelled` is set.
    // Throws StoreError.
    void previewsOf(const QList<qint64> &rows, const std::function<void(qint64 row, QByteArrayView preview)> &visit,
                    const std::atomic<bool> *cancelled = nullptr);

private:
    QList<std::shared_ptr<PersistentModel>> readRows(const EntitySchema &entity, SqlStatement &statement,
                                                     const std::atomic<bool> *cancelled);

    std::unique_ptr<StoreConnection> m_connection;
};
