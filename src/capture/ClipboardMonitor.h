#pragma once

#include "ClipboardItem.h"
#include "LinkPreviewFetcher.h"
#include "OCRService.h"
#include "PersistenceService.h"
#include "SourceTracker.h"

#include <QHash>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>

class ModelContainer;
class ModelContext;
class Pasteboard;

// The program's one capture object. It polls the clipboard's change count
// twice a second and turns each change made by another program into at most
// one stored clip: read (richest type first), checked against the ignored
// applications, folded into a recent duplicate, held to the size policy, given
// its source page, run through the rules, masked when it holds a secret, saved,
// and announced. It also writes stored clips back to the clipboard without
// capturing them again. Main thread only.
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

    void startMonitoring();
    void stopMonitoring();
    bool isMonitoring() const { return m_timer.isActive(); }

    // The clip most recently captured or counted up as a duplicate.
    ClipboardItemPtr latestItem() const { return m_latestItem; }

    // The own-write mark: while it is set, a poll tick does nothing.
    bool isInternalCopy() const { return m_isInternalCopy; }
    void setInternalCopy(bool value) { m_isInternalCopy = value; }

    // For writers of the clipboard other than copyToClipboard(): adopts the
    // clipboard's change count right after their last write and sets the
    // own-write mark for 0.6 s, so that their write is not captured.
    void syncChangeCount();

    // Writes a stored clip back to the clipboard as a use of it (copy count,
    // delete after paste) without capturing it again. False, with the
    // clipboard and the clip left as they were, when the clip has nothing
    // that can be written or the clipboard does not take it.
    bool copyToClipboard(const ClipboardItemPtr &item);
    // What a stored clip puts on the clipboard (also for writers without a
    // monitor); empty when it has nothing to write.
    static QList<QPair<QString, QByteArray>> clipboardEntries(const ClipboardItem &item);

    // ---- the steps of a capture (public for tests) ----
    // One poll tick.
    void checkClipboard();
    // Reads the clipboard into one new unsaved clip, or nothing.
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
    // Keeps the longest run of whole characters whose UTF-8 form fits the text limit.
    static TruncatedText truncateContentIfNeeded(const QString &text);
    // The plain text of RTF data, or the empty string.
    static QString extractPlainTextFromRTF(const QByteArray &rtf);

    qint64 changeCount() const { return m_changeCount; }
    PersistenceService &persistenceService() { return *m_persistenceService; }

    // The services the capture-time work calls (tests put stand-ins here).
    struct TaskServices {
        std::function<void(const QImage &, OCRService::RecognitionLevel, QObject *, OCRService::Completion)> recognize =
            [](const QImage &image, OCRService::RecognitionLevel level, QObject *context, OCRService::Completion done) {
                OCRService::extractText(image, level, context, std::move(done));
            };
        std::function<void(const QString &, QObject *, LinkPreviewFetcher::Completion)> fetchPreview =
            &LinkPreviewFetcher::fetchPreview;
    };
    TaskServices taskServices;

Q_SIGNALS:
    void latestItemChanged();

private:
    // What a clip's capture-time work needs, kept until the clip is stored:
    // the decoded image for recognition, the address for the link preview.
    struct PendingTasks {
        QImage image;
        QString previewAddress;
    };

    void setLatestItem(const ClipboardItemPtr &item);
    void scheduleInternalCopyReset();
    void drop(const ClipboardItem &item);
    bool isSensitive(const ClipboardItem &item) const;
    void showCopyNotification(const ClipboardItemPtr &item);
    void startTasks(const ClipboardItem &item);
    void performBackgroundOCR(const QUuid &id, const QImage &image);
    void fetchLinkPreview(const QUuid &id, const QString &address);
    ClipboardItemPtr storedClip(const QUuid &id);

    // Extraction steps; each new clip starts from `base` (its time and source application).
    ClipboardItemPtr extractFile(const QString &path, const ClipboardItem::Values &base, bool disableImageCopy,
                                 bool *stop);
    ClipboardItemPtr extractImage(const QString &mimeType, const ClipboardItem::Values &base, bool disableImageCopy,
                                  bool *stop);
    ClipboardItemPtr extractRichText(const QByteArray &rtf, const ClipboardItem::Values &base);
    ClipboardItemPtr extractString(const QString &text, const ClipboardItem::Values &base);

    ModelContainer &m_modelContainer;
    Pasteboard &m_pasteboard;
    std::unique_ptr<ModelContext> m_context;
    std::unique_ptr<PersistenceService> m_persistenceService;
    SourceTracker m_sourceTracker;
    QTimer m_timer;
    ClipboardItemPtr m_latestItem;
    qint64 m_changeCount = 0;
    bool m_isInternalCopy = false;
    bool m_wasPaused = false;
    QHash<const ClipboardItem *, PendingTasks> m_pendingTasks;
};
