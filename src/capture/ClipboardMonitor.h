#pragma once

#include "store/ClipboardItem.h"
#include "LanguageGuesser.h"
#include "analysis/LinkPreviewFetcher.h"
#include "analysis/OCRService.h"
#include "platform/Pasteboard.h"
#include "platform/base/Workers.h"
#include "store/PersistenceService.h"
#include "SourceTracker.h"

#include <QHash>
#include <QMap>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

class ModelContainer;
class ModelContext;
class StoreError;
class Predicate;

// The program's one capture object. It looks at the clipboard's change count
// whenever the clipboard reports a change (and twice a second, only when the
// clipboard cannot report every change), and turns each change made by another program into at most one stored clip:
// read (richest type first), checked against the ignored applications, folded
// into a recent duplicate, held to the size policy, given its source page, run
// through the rules, masked when it holds a secret, saved, and announced.
// Images are decoded and re-encoded, and large rich documents read, off the
// main thread; the clips of later copies wait for them, so clips are stored in
// the order they were copied. It also writes stored clips back to the
// clipboard without capturing them again. Main thread only (but for that work).
class ClipboardMonitor : public QObject
{
    Q_OBJECT
public:
    static constexpr int pollingIntervalMs = 500;
    static constexpr int internalCopyMarkMs = 600;       // own writes are not captured meanwhile
    static constexpr qint64 maxTextContentSize = 500000;  // bytes of text or RTF kept
    static constexpr qint64 largeItemWarningThreshold = 1000000;
    static constexpr qint64 imageByteBudget = 1000000;   // captured images are re-encoded to fit
    static constexpr int duplicateCandidateLimit = 100;
    static constexpr int sourcePageTimeoutMs = 800;

    explicit ClipboardMonitor(ModelContainer &modelContainer, QObject *parent = nullptr);
    ~ClipboardMonitor() override;

    // While monitoring, the monitor also keeps the clipboard from emptying
    // when the program that copied quits: it offers the newest clip again
    // (its own write), provided that clip is what that program had put up
    // and is neither masked nor a secret.
    void startMonitoring();
    void stopMonitoring();
    bool isMonitoring() const { return m_monitoring; }
    // Whether the change count is looked at on a timer too (only while the
    // clipboard does not report every change).
    bool isPolling() const { return m_timer.isActive(); }

    // The clip most recently captured or counted up as a duplicate.
    ClipboardItemPtr latestItem() const { return m_latestItem; }

    // The own-write mark: while it is set, a poll tick does nothing.
    bool isInternalCopy() const { return m_isInternalCopy; }

    // The program's own clipboard writes go through here (or through
    // copyToClipboard()): the mark is set, the entries written, the change
    // count adopted and the mark cleared 0.6 s later, so that the write is not
    // captured and later copies of other programs are. False when the
    // clipboard did not take the entries.
    bool writeInternalCopy(const QList<Pasteboard::Entry> &entries);
    // Adopts the clipboard's current change count and sets the own-write mark
    // for 0.6 s (after a write made without writeInternalCopy()).
    void syncChangeCount();

    // Writes a stored clip back to the clipboard as a use of it (copy count,
    // delete after paste) without capturing it again. False, with the
    // clipboard and the clip left as they were, when the clip has nothing
    // that can be written or the clipboard does not take it.
    bool copyToClipboard(const ClipboardItemPtr &item);
    // What a stored clip puts on the clipboard (also for writers without a
    // monitor); empty when it has nothing to write.
    static QList<QPair<QString, QByteArray>> clipboardEntries(const ClipboardItem &item);

    // Whether copies are still on their way: an image being re-encoded or a
    // document being read, and the copies after it, which wait for it.
    bool isCapturing() const { return !m_captures.isEmpty(); }

    // ---- the steps of a capture (public for tests) ----
    // One poll tick.
    void checkClipboard();
    // Follows the pause setting as it changes.
    void pauseChanged();
    // Reads the clipboard into one new unsaved clip, or nothing; an image is
    // re-encoded before it returns.
    ClipboardItemPtr extractClipboardData();
    // The stored clip that a new clip repeats, or nothing.
    ClipboardItemPtr findExistingDuplicate(const ClipboardItem &item);
    // Whether the copy's owner marked it as a secret for clipboard managers
    // (password managers set "x-kde-passwordManagerHint" to "secret").
    bool isMarkedSecret() const;
    // Whether an application identifier is on the "ignoredAppBundleIDs" list.
    static bool isAppIgnored(const QString &bundleID);
    // The page address a browser put on the clipboard with the copy, when it
    // is an http or https address.
    std::optional<QString> currentSourceURL() const;
    // Scans, runs the rules, masks, stores and announces a new clip.
    void finishCapture(const ClipboardItemPtr &item);

    struct TruncatedText {
        QByteArray data;
        bool isTruncated = false;
        qint64 originalSize = 0;  // UTF-8 bytes of the whole text
    };
    // Keeps the longest run of whole characters whose UTF-8 form fits the text
    // limit. `fullSize`: the size of the whole text when `text` is only its
    // first part (as read from the clipboard).
    static TruncatedText truncateContentIfNeeded(const QString &text, qint64 fullSize = -1);
    // The plain text of RTF data, or the empty string. With `textLimit` >= 0,
    // only its start: the reading stops once the text is longer than that
    // many UTF-16 units.
    static QString extractPlainTextFromRTF(const QByteArray &rtf, qsizetype textLimit = -1);
    // A clip whose text holds a secret is masked as a new copy of it is:
    // masked in the list and previews (unless masked already), its preview
    // cut to 200 characters, rich text kept as plain text, expiring within
    // 300 s. Returns whether it was.
    static bool maskIfSensitive(ClipboardItem &item);

    qint64 changeCount() const { return m_changeCount; }
    PersistenceService &persistenceService() { return *m_persistenceService; }

    // The services the capture-time work calls (tests put stand-ins here).
    struct TaskServices {
        std::function<void(const QImage &, OCRService::RecognitionLevel, QObject *, OCRService::Completion)> recognize =
            [](const QImage &image, OCRService::RecognitionLevel level, QObject *context, OCRService::Completion done) {
                OCRService::extractText(image, level, context, std::move(done));
            };
        // Encoded image bytes, decoded on the worker ("Process All").
        std::function<void(const QByteArray &, OCRService::RecognitionLevel, QObject *, OCRService::Completion)>
            recognizeEncoded = [](const QByteArray &bytes, OCRService::RecognitionLevel level, QObject *context,
                                  OCRService::Completion done) {
                OCRService::extractText(bytes, level, context, std::move(done));
            };
        std::function<void(const QString &, QObject *, LinkPreviewFetcher::Completion)> fetchPreview =
            &LinkPreviewFetcher::fetchPreview;
    };
    TaskServices taskServices;
    // How long a copy waits for the address of the page it came from (a test
    // on a busy machine gives the browser's reader more time to start).
    int sourcePageWaitMs = sourcePageTimeoutMs;

    // "Process All": reads the text of every stored image that has none yet
    // (not read, failed, or left half-read), one after another in the
    // background, newest first. Masked clips are left alone. A request while
    // one runs adds only what it does not hold already.
    void processAllImages();
    // Reads again, in the same way, the images whose reading an earlier run
    // began but did not finish (it quit meanwhile): none is left "processing".
    void readInterruptedImages();
    // How many copies made while the store was repaired were saved into the
    // repaired store, since this was last asked.
    int takeCopiesKeptThroughRepair() { return std::exchange(m_keptThroughRepair, 0); }

    // How many stored images still wait to be read.
    int imagesWaitingForText() const { return int(m_imagesToRead.size()) + (m_readingStoredImage ? 1 : 0); }

    // Guesses the language of each text clip stored, and of the stored ones
    // without a guess, at low priority while capture is idle.
    LanguageGuesser &languageGuesser() { return *m_languages; }

Q_SIGNALS:
    void latestItemChanged();

private:
    // The steps of extraction, richest type first.
    enum class Step { file, png, tiff, richText, string };
    // How a step ended: `done` with a clip, work for the worker, or nothing
    // at all for the copy; `next` for the next step; `noText` when the text
    // shows nothing, which ends the text steps.
    enum class StepEnd { done, next, noText };
    // Work for the worker thread: an image to decode and re-encode (the
    // clipboard's bytes, or a file), or a rich document to read (its bytes).
    enum class DocumentFormat { rtf, html };
    struct Work {
        QByteArray bytes;
        QString path;
        QString what;  // how a diagnostic line names it
        std::optional<ClipboardItem::Values> document;  // a document's clip, but for what reading it gives
        DocumentFormat format = DocumentFormat::rtf;
        std::optional<QByteArray> html;  // web formatting offered with an RTF document
    };
    struct PreparedWork {
        QImage image;                         // null: it could not be decoded
        QString why;                          // a line to print on the way
        std::optional<QByteArray> compressed;
        QSize points;                         // the size the preview reports
        std::optional<ClipboardItem::Values> document;  // the document's clip; none when it held no text
    };
    // One copy on its way from the clipboard to the store.
    struct Capture {
        quint64 serial = 0;
        qint64 change = 0;                   // the clipboard's change count at the copy
        QList<Pasteboard::Entry> clipboard;  // what the clipboard offered
        QHash<QString, qint64> fullSizes;    // of texts read only in part
        ClipboardItem::Values base;          // the time and the source application
        std::optional<QString> sourceURL;    // the page address the browser put up with it
        bool disableImageCopy = false;
        // The steps in the order they are tried; a picture offered beside
        // text comes after the text.
        QList<Step> order{Step::file, Step::png, Step::tiff, Step::richText, Step::string};
        bool pictureAfterText = false;
        qsizetype at = 0;                    // the step under way, in `order`
        Step step = Step::file;              // that step
        std::optional<Work> work;            // an image still to re-encode or a document to read
        ClipboardItem::Values image;         // that image's clip, but for its bytes
        ClipboardItemPtr clip;               // once read; nothing when the copy gave none
    };

    // What a clip's capture-time work needs, kept until the clip is stored:
    // the decoded image for recognition, the address for the link preview.
    struct PendingTasks {
        QImage image;
        QString previewAddress;
    };

    // The application a copy came from, taken when the change is noticed:
    // a slow owner's copy is read after the user went on to another window.
    struct CopySource {
        std::optional<SourceApp> app;
        bool ignored = false;  // on the ignore list then
    };
    void noteCopySource();
    CopySource copySource(qint64 change);

    void setLatestItem(const ClipboardItemPtr &item);
    void offerLatestAgain(int attemptsLeft);
    void scheduleInternalCopyReset();
    void drop(const ClipboardItem &item);
    bool isSensitive(const ClipboardItem &item) const;
    void showCopyNotification(const ClipboardItemPtr &item);
    // Tells the user, once until a clip is saved again, that a copy was lost.
    void reportSaveFailure(const StoreError &error);
    // Saves a captured clip and trims the history; false when the clip was
    // given up. `mayHold`: a damaged store holds it until it is repaired.
    bool saveCapture(const ClipboardItemPtr &item, bool mayHold);
    void holdForRepair(const ClipboardItemPtr &item);
    void saveHeldCopies(bool repaired);
    // Tells the user, the same way, that a copy gave nothing because what it
    // offered was larger than the clipboard read limit.
    void reportTooLarge(const Capture &capture);
    // Tells the user, once for each, of a copy replaced before any of it
    // could be read (its program copied again, another one did, or it quit).
    void reportReplaced(const CopySource &source);
    void startTasks(const ClipboardItem &item);
    void performBackgroundOCR(const QUuid &id, const QImage &image);
    // Stores what the recognition of a stored clip's image found.
    void storeRecognition(const QUuid &id, const OCROutcome &answer);
    // Queues the stored images that `which` selects, newest first, and starts
    // reading; how many were queued, nothing when the store could not say.
    std::optional<int> queueImagesToRead(const Predicate &which);
    void readNextStoredImage();
    QList<QUuid> m_imagesToRead;
    QSet<QUuid> m_recognizing;  // images under recognition
    bool m_readingStoredImage = false;
    void fetchLinkPreview(const QUuid &id, const QString &address);
    ClipboardItemPtr storedClip(const QUuid &id);

    // The steps of a poll tick after the clip is read.
    void continueCapture(const ClipboardItemPtr &item, const std::optional<QString> &sourceURL);
    // Hands the clips that are read, oldest copy first, to continueCapture().
    void processCaptures();
    void startWork(const Capture &capture);
    void workDone(quint64 serial, const PreparedWork &prepared);

    // Extraction: the clipboard as it is now (the copy that gave change count
    // `change`), then the steps from `from` on, until one finds a clip or an
    // image to re-encode, or ends the capture.
    Capture beginCapture(qint64 change);
    void extract(Capture &capture, qsizetype from);
    static qsizetype nextStep(const Capture &capture, StepEnd end);
    StepEnd extractStep(Capture &capture);
    StepEnd extractRichText(Capture &capture);
    static StepEnd htmlShowsNothing(const Capture &capture);
    // Whether the copy offers a picture and, beside it, text that may be
    // what was copied (RTF, HTML or a string that is not blank).
    static bool isTextBesidePicture(const Capture &capture);
    // The clip of a read document or a re-encoded image; the following steps
    // when the image was none.
    void complete(Capture &capture, const PreparedWork &prepared);
    static PreparedWork prepare(const Work &work);
    void extractFile(Capture &capture, const QString &path);
    void extractFiles(Capture &capture, const QStringList &paths);
    bool extractImage(Capture &capture, const QString &mimeType);
    // The clip of an RTF document, with the owner's web formatting of it
    // when it offered that too (any thread); nothing when it holds no text.
    static std::optional<ClipboardItem::Values> richTextValues(const QByteArray &rtf, const ClipboardItem::Values &base,
                                                             const std::optional<QByteArray> &html = {});
    // The clip of an HTML document (any thread); nothing when it shows no text.
    static std::optional<ClipboardItem::Values> htmlValues(const QByteArray &html, const ClipboardItem::Values &base);
    static ClipboardItem::Values richOrPlainValues(const QByteArray &document, const QString &plain,
                                                   const ClipboardItem::Values &base, const QString &format);
    ClipboardItemPtr extractString(const QString &text, const ClipboardItem::Values &base, qint64 fullSize = -1);

    ModelContainer &m_modelContainer;
    Pasteboard &m_pasteboard;
    std::unique_ptr<ModelContext> m_context;
    std::unique_ptr<PersistenceService> m_persistenceService;
    std::unique_ptr<LanguageGuesser> m_languages;
    SourceTracker m_sourceTracker;
    QTimer m_timer;
    bool m_monitoring = false;
    ClipboardItemPtr m_latestItem;
    qint64 m_changeCount = 0;
    // The change count of the clipboard's last contents (an owner's empty
    // offer counts, an owner gone does not), and that of the copy that gave
    // the latest item: equal when the latest item is what the clipboard held.
    qint64 m_lastContentChange = -1;
    qint64 m_lookedAt = -1;  // the change count at the last check
    std::optional<qint64> m_latestItemChange;
    QHash<const ClipboardItem *, qint64> m_clipChanges;  // clips on their way, by their copy's change count
    QList<ClipboardItemPtr> m_awaitingPage;  // copies waiting for the page they came from, in order
    bool m_isInternalCopy = false;
    bool m_wasPaused = false;
    bool m_saveFailureReported = false;
    // Copies made while the store is repaired, in order; saved once it is.
    QList<ClipboardItemPtr> m_heldForRepair;
    int m_keptThroughRepair = 0;
    bool m_tooLargeReported = false;
    QHash<const ClipboardItem *, PendingTasks> m_pendingTasks;
    QMap<qint64, CopySource> m_copySources;  // by the change count of the copy
    QList<std::shared_ptr<Capture>> m_captures;  // copies on their way, oldest first
    quint64 m_nextSerial = 0;
    QDateTime m_lastCopyTime;  // the time given to the last copy
    bool m_processingCaptures = false;
    // Last: its work ends before the rest goes. One piece at a time: a
    // decoded picture and its encodings are large.
    Workers::Serial m_worker{Workers::Pool::Waited};
};
