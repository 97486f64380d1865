#include "ClipboardMonitor.h"

#include "platform/AnalyticsService.h"
#include "settings/AppSettings.h"
#include "BrowserURLResolver.h"
#include "analysis/ContentDetector.h"
#include "platform/base/Dates.h"
#include "platform/base/Diagnostics.h"
#include "platform/base/Heaps.h"
#include "store/Formatters.h"
#include "store/ModelContainer.h"
#include "store/ModelContext.h"
#include "platform/Notifier.h"
#include "platform/base/NotificationCenter.h"
#include "platform/Pasteboard.h"
#include "store/RtfReader.h"
#include "rules/RuleEffects.h"
#include "rules/RulesEngine.h"
#include "platform/SoundPlayer.h"
#include "store/StoreError.h"
#include "platform/base/Text.h"
#include "platform/base/UserDefaults.h"
#include "platform/Workspace.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QUrl>

#include <utility>

namespace {

constexpr int kAutomaticPreviewLength = 200;
constexpr int kAutomaticExpirySeconds = 300;
constexpr int kNotificationLifetimeMs = 2000;
constexpr int kOfferAgainPollMs = 50;
constexpr int kOfferAgainAttempts = 60;  // 3 s for a copy still on its way
const QString kAutomaticMaskMode = QStringLiteral("listAndPreviews");

bool hasPngSignature(const QByteArray &bytes) { return bytes.startsWith(QByteArray("\x89PNG\r\n\x1a\n", 8)); }

} // namespace

QList<Pasteboard::Entry> ClipboardMonitor::clipboardEntries(const ClipboardItem &item)
{
    QList<Pasteboard::Entry> entries;
    switch (item.clipboardType()) {
    case ClipboardType::plainText:
    case ClipboardType::color:
    case ClipboardType::link:
        if (const auto text = item.getContentAsString())
            entries.append({PasteboardType::string, text->toUtf8()});
        break;
    case ClipboardType::richText: {
        // RTF for word processors, HTML for browsers (kept as copied, or made
        // from the RTF), and the plain text.
        const QByteArray content = item.content();
        if (RtfReader::read(content)) {
            entries.append({PasteboardType::rtf, content});
            entries.append({PasteboardType::applicationRtf, content});
        }
        if (const auto html = item.getRichTextHTML())
            entries.append({PasteboardType::html, *html});
        if (const auto text = item.getContentAsString())
            entries.append({PasteboardType::string, text->toUtf8()});
        break;
    }
    case ClipboardType::image: {
        const QByteArray bytes = item.content();
        if (hasPngSignature(bytes)) {
            entries.append({PasteboardType::png, bytes});
            break;
        }
        const QImage image = item.getContentAsImage();
        QByteArray png;
        QBuffer buffer(&png);
        if (!image.isNull() && buffer.open(QIODevice::WriteOnly) && image.save(&buffer, "PNG"))
            entries.append({PasteboardType::png, png});
        break;
    }
    case ClipboardType::file:
        entries.append(Pasteboard::fileEntries(item.filePaths()));
        break;
    }
    return entries;
}

ClipboardMonitor::ClipboardMonitor(ModelContainer &modelContainer, QObject *parent)
    : QObject(parent), m_modelContainer(modelContainer), m_pasteboard(Pasteboard::general())
{
    m_timer.setInterval(pollingIntervalMs);
    m_timer.setTimerType(Qt::CoarseTimer);
    connect(&m_timer, &QTimer::timeout, this, &ClipboardMonitor::checkClipboard);
    // A change is looked at as soon as the clipboard reports it; the poll is
    // the fallback of a clipboard that cannot report. Queued, so that a writer of our own adopts the change count
    // of its write (syncChangeCount) before the check runs.
    connect(&m_pasteboard, &Pasteboard::changed, this, [this] {
        if (isMonitoring())
            checkClipboard();
    }, Qt::QueuedConnection);
    connect(&m_pasteboard, &Pasteboard::changed, this, [this] {
        if (!m_pasteboard.types().isEmpty() || m_pasteboard.hasOwner())
            m_lastContentChange = m_pasteboard.changeCount();
    });
    connect(&m_pasteboard, &Pasteboard::ownerQuit, this, [this] { offerLatestAgain(kOfferAgainAttempts); });
    connect(&m_pasteboard, &Pasteboard::changeNoticed, this, &ClipboardMonitor::noteCopySource);
    // Pausing and resuming take effect when they are made: what the clipboard
    // holds at the resume was copied during the pause, and the next copy is kept
    // even when no check came in between.
    connect(&AppSettings::shared(), &AppSettings::monitoringPausedChanged, this, &ClipboardMonitor::pauseChanged);
    connect(&m_modelContainer, &ModelContainer::repairFinished, this, &ClipboardMonitor::saveHeldCopies);
    // Whatever is on the clipboard at start is never captured, also when it
    // is still being read.
    m_changeCount = m_pasteboard.noticedChangeCount();
    m_wasPaused = UserDefaults::standard().boolValue(QStringLiteral("monitoringPaused"));
    m_context = std::make_unique<ModelContext>(modelContainer);
    m_context->setAutosaveEnabled(true);
    m_persistenceService = std::make_unique<PersistenceService>(*m_context);
    m_languages = std::make_unique<LanguageGuesser>(modelContainer, [this] { return isCapturing(); });
}

ClipboardMonitor::~ClipboardMonitor()
{
    // Work not yet begun is dropped; work under way ends first. So do the
    // reads of page addresses it asked for (a browser may not answer).
    BrowserURLResolver::endReads();
    m_worker.clear();
    m_worker.waitForDone();
}

void ClipboardMonitor::startMonitoring()
{
    m_monitoring = true;
    if (!m_pasteboard.reportsChanges())
        m_timer.start();
    m_pasteboard.setManaging(true);
}

void ClipboardMonitor::stopMonitoring()
{
    m_monitoring = false;
    m_timer.stop();
    m_pasteboard.setManaging(false);
    // Copies still waiting for the page they came from are kept without it:
    // the answer would come after the quit, or never from a browser that hangs.
    for (const ClipboardItemPtr &item : std::exchange(m_awaitingPage, {}))
        finishCapture(item);
}

void ClipboardMonitor::offerLatestAgain(int attemptsLeft)
{
    if (!isMonitoring())
        return;
    // The copy the owner took along may still be on its way to the store,
    // read but not yet looked at, or still being read: an owner can quit as
    // soon as it has been read.
    const bool readPending = m_pasteboard.noticedChangeCount() > m_pasteboard.changeCount();
    const bool checkPending = m_lastContentChange > m_lookedAt;
    if (isCapturing() || !m_clipChanges.isEmpty() || checkPending || readPending) {
        if (attemptsLeft > 0) {
            QTimer::singleShot(kOfferAgainPollMs, this, [this, attemptsLeft] { offerLatestAgain(attemptsLeft - 1); });
            return;
        }
        Diagnostics::print(QStringLiteral("⚠️ The last copy was not kept on the clipboard after its program quit: "
                                          "it was still being read or stored"));
        return;
    }
    // Someone took the clipboard meanwhile, or its last contents were not
    // kept (a secret, an ignored application, a pause, a rule): then an
    // older clip must not come back.
    if (m_pasteboard.hasOwner() || !m_latestItem || m_latestItemChange != m_lastContentChange)
        return;
    const ClipboardItemPtr item = storedClip(m_latestItem->id());
    if (!item || item->maskMode() || isSensitive(*item))
        return;
    const QList<Pasteboard::Entry> entries = clipboardEntries(*item);
    if (entries.isEmpty() || !writeInternalCopy(entries))
        return;
    m_latestItemChange = m_lastContentChange;
    Diagnostics::print(QStringLiteral("📋 Kept the last copy on the clipboard after its program quit"));
}

void ClipboardMonitor::pauseChanged()
{
    const bool paused = UserDefaults::standard().boolValue(QStringLiteral("monitoringPaused"));
    if (paused) {
        m_wasPaused = true;
    } else if (m_wasPaused) {
        m_changeCount = m_pasteboard.noticedChangeCount();
        m_wasPaused = false;
    }
}

void ClipboardMonitor::noteCopySource()
{
    constexpr qsizetype kMostNoted = 64;
    CopySource source;
    // A copy made in one of the program's own windows is its own.
    source.app = m_pasteboard.ownsContents() ? std::optional(m_sourceTracker.ownApp()) : m_sourceTracker.getCurrentApp();
    source.ignored = source.app && isAppIgnored(source.app->bundleID);
    m_copySources.insert(m_pasteboard.noticedChangeCount(), source);
    while (m_copySources.size() > kMostNoted)
        m_copySources.erase(m_copySources.begin());
}

ClipboardMonitor::CopySource ClipboardMonitor::copySource(qint64 change)
{
    CopySource source;
    if (const auto it = m_copySources.constFind(change); it != m_copySources.cend()) {
        source = *it;
    } else {
        // A clipboard that does not tell of changes as they come.
        source.app = m_sourceTracker.getCurrentApp();
        source.ignored = source.app && isAppIgnored(source.app->bundleID);
    }
    m_copySources.erase(m_copySources.begin(), m_copySources.upperBound(change));
    return source;
}

void ClipboardMonitor::setLatestItem(const ClipboardItemPtr &item)
{
    m_latestItem = item;
    Q_EMIT latestItemChanged();
}

void ClipboardMonitor::drop(const ClipboardItem &item)
{
    m_pendingTasks.remove(&item);
    m_clipChanges.remove(&item);
}

void ClipboardMonitor::checkClipboard()
{
    const qint64 current = m_pasteboard.changeCount();
    m_lookedAt = current;
    const bool paused = UserDefaults::standard().boolValue(QStringLiteral("monitoringPaused"));
    if (m_wasPaused) {
        if (paused)
            return;
        // What was copied during the pause is never captured.
        m_changeCount = current;
        m_wasPaused = false;
    } else {
        m_wasPaused = paused;
        if (paused)
            return;
    }
    if (m_isInternalCopy)
        return;
    if (current == m_changeCount)
        return;
    m_changeCount = current;  // before reading: a change that yields nothing is not read again
    m_languages->copyComing();

    // A password manager's copy is neither kept nor shown.
    if (isMarkedSecret()) {
        Diagnostics::print(QStringLiteral("⏭️ Skipping a copy its owner marked as secret"));
        return;
    }
    // The application in front when the copy was made decides, also when
    // the copy took long to read.
    if (const auto it = m_copySources.constFind(current); it != m_copySources.cend() && it->ignored) {
        Diagnostics::print(QStringLiteral("Ignoring clipboard from: ") + it->app->name);
        m_copySources.erase(m_copySources.begin(), m_copySources.upperBound(current));
        return;
    }

    // A copy replaced before any of it could be read is lost: the user is told.
    if (m_pasteboard.replacedBeforeRead()) {
        reportReplaced(copySource(current));
        return;
    }

    auto capture = std::make_shared<Capture>(beginCapture(current));
    if (!capture->clip && !capture->work) {
        reportTooLarge(*capture);
        return;
    }
    m_captures.append(capture);
    if (capture->work)
        startWork(*capture);
    processCaptures();
}

void ClipboardMonitor::startWork(const Capture &capture)
{
    const quint64 serial = capture.serial;
    m_worker.start([this, serial, work = *capture.work] {
        const PreparedWork prepared = prepare(work);
        QMetaObject::invokeMethod(this, [this, serial, prepared] { workDone(serial, prepared); },
                                  Qt::QueuedConnection);
    });
}

void ClipboardMonitor::workDone(quint64 serial, const PreparedWork &prepared)
{
    for (const std::shared_ptr<Capture> &capture : std::as_const(m_captures)) {
        if (capture->serial != serial)
            continue;
        complete(*capture, prepared);
        if (capture->work)
            startWork(*capture);  // no image after all, but the next type is one
        break;
    }
    processCaptures();
}

void ClipboardMonitor::processCaptures()
{
    if (m_processingCaptures)
        return;
    m_processingCaptures = true;
    // In the order of the copies: a text copied while an image is re-encoded
    // waits for it, so that both are stored, and looked up as duplicates, in turn.
    bool finished = false;
    while (!m_captures.isEmpty() && !m_captures.first()->work) {
        const std::shared_ptr<Capture> capture = m_captures.takeFirst();
        finished = true;
        if (capture->clip) {
            m_clipChanges.insert(capture->clip.get(), capture->change);
            continueCapture(capture->clip, capture->sourceURL);
        }
    }
    m_processingCaptures = false;
    // What a copy's buffers left free in the heaps goes back once copies stop.
    if (finished)
        Heaps::giveBackWhenQuiet();
}

void ClipboardMonitor::continueCapture(const ClipboardItemPtr &item, const std::optional<QString> &sourceURL)
{
    if (const auto bundleID = item->sourceAppBundleID(); bundleID && isAppIgnored(*bundleID)) {
        Diagnostics::print(QStringLiteral("Ignoring clipboard from: ") + item->sourceAppName().value_or(*bundleID));
        drop(*item);
        return;
    }

    if (const ClipboardItemPtr existing = findExistingDuplicate(*item)) {
        const std::optional<qint64> change =
            m_clipChanges.contains(item.get()) ? std::optional(m_clipChanges.value(item.get())) : std::nullopt;
        drop(*item);
        existing->setCopyCount(existing->copyCount() + 1);
        // The time of the copy: a copy that waited for an image before it
        // stays below the copies made after it.
        const QDateTime copied = item->timestamp();
        existing->setLastCopyDate(copied);
        existing->setTimestamp(copied);
        AnalyticsService::shared().signal(QStringLiteral("duplicateDetected"),
                                          {{QStringLiteral("type"), ClipboardTypes::displayName(existing->clipboardType())}});
        try {
            m_context->save();
        } catch (const StoreError &e) {
            Diagnostics::print(QStringLiteral("Failed to update duplicate item: ") + e.description());
            return;
        }
        setLatestItem(existing);
        m_latestItemChange = change;
        return;
    }

    if (item->size() >= largeItemWarningThreshold) {
        const bool skipLargeItems = UserDefaults::standard().boolValue(QStringLiteral("skipLargeItems"));
        Diagnostics::print(QStringLiteral("⚠️ Large clipboard item detected (") + Formatters::byteCount(item->size())
                           + u')');
        if (skipLargeItems) {
            Diagnostics::print(QStringLiteral("⏭️ Skipping large item (skipLargeItems setting enabled)"));
            const QVariantMap info{{QStringLiteral("size"), QVariant::fromValue(item->size())},
                                   {QStringLiteral("type"), item->type()}};
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [info] { NotificationCenter::defaultCenter().post(NotificationName::largeItemSkipped, {}, info); },
                Qt::QueuedConnection);
            drop(*item);
            return;
        }
        Diagnostics::print(QStringLiteral("📥 Storing large item (skipLargeItems setting disabled)"));
    }

    // The page the copy came from: what the browser put on the clipboard,
    // else what the browser's window shows, asked within a time limit.
    if (sourceURL) {
        item->setSourceURL(sourceURL);
        finishCapture(item);
        return;
    }
    const std::optional<QString> bundleID = item->sourceAppBundleID();
    if (!bundleID || !BrowserURLResolver::method(*bundleID)) {
        finishCapture(item);
        return;
    }
    std::optional<qint64> pid;
    if (const auto front = Workspace::shared().frontmostApplication(); front && front->identifier == *bundleID)
        pid = front->pid;
    QPointer<ClipboardMonitor> self(this);
    m_awaitingPage.append(item);
    BrowserURLResolver::resolve(*bundleID, pid, sourcePageWaitMs / 1000.0,
                                [self, item](std::optional<QString> address) {
                                    // Not when a quit has kept it without the page already.
                                    if (!self || !self->m_awaitingPage.removeOne(item))
                                        return;
                                    item->setSourceURL(address);
                                    self->finishCapture(item);
                                });
}

bool ClipboardMonitor::isMarkedSecret() const
{
    const std::optional<QByteArray> hint = m_pasteboard.data(PasteboardType::passwordManagerHint);
    return hint && hint->trimmed() == "secret";
}

bool ClipboardMonitor::isAppIgnored(const QString &bundleID)
{
    if (bundleID.isEmpty())
        return false;
    const QString list = UserDefaults::standard().string(QStringLiteral("ignoredAppBundleIDs")).value_or(QString());
    for (const QString &piece : list.split(u',', Qt::SkipEmptyParts)) {
        qsizetype begin = 0, end = piece.size();
        while (begin < end && (piece[begin] == u' ' || piece[begin] == u'\t'))
            ++begin;
        while (end > begin && (piece[end - 1] == u' ' || piece[end - 1] == u'\t'))
            --end;
        if (end > begin && QStringView(piece).mid(begin, end - begin) == bundleID)
            return true;
    }
    return false;
}

ClipboardItemPtr ClipboardMonitor::findExistingDuplicate(const ClipboardItem &item)
{
    QList<ClipboardItemPtr> candidates;
    try {
        candidates = m_persistenceService->fetchRecentDuplicateCandidates(item.type(), duplicateCandidateLimit);
    } catch (const StoreError &) {
        return nullptr;  // counts as no duplicate
    }
    const std::optional<QString> path = item.sourceFilePath();
    const QByteArray content = item.content();
    // Equal contents have equal sizes: the size (read with the row) spares
    // loading the content of most candidates.
    auto sameContent = [&](const ClipboardItemPtr &candidate) {
        return candidate->size() == content.size() && candidate->content() == content;
    };
    for (const ClipboardItemPtr &candidate : candidates) {
        const QString type = candidate->type();
        const std::optional<QString> candidatePath = candidate->sourceFilePath();
        const bool samePath = path && candidatePath && *path == *candidatePath;
        if (type == ClipboardTypes::rawValue(ClipboardType::file)) {
            // The same files: a copy of several lists them all in its content.
            if (samePath && candidate->filePaths() == item.filePaths())
                return candidate;
        } else if (type == ClipboardTypes::rawValue(ClipboardType::image)) {
            if (samePath || sameContent(candidate))
                return candidate;
        } else if (sameContent(candidate)) {
            return candidate;
        }
    }
    return nullptr;
}

std::optional<QString> ClipboardMonitor::currentSourceURL() const
{
    if (const auto chromium = m_pasteboard.data(PasteboardType::chromiumSourceURL)) {
        if (auto url = BrowserURLResolver::normalize(QString::fromUtf8(*chromium)))
            return url;
    }
    if (const auto mozilla = m_pasteboard.data(PasteboardType::mozillaSourceURL); mozilla && mozilla->size() >= 2) {
        // UTF-16 in the machine's byte order; the address is the first line.
        QString text = QString::fromUtf16(reinterpret_cast<const char16_t *>(mozilla->constData()), mozilla->size() / 2);
        if (text.startsWith(QChar(0xfeff)))
            text.remove(0, 1);
        const QStringList lines = Text::splitLines(text);
        if (auto url = BrowserURLResolver::normalize(lines.value(0)))
            return url;
    }
    return std::nullopt;
}

bool ClipboardMonitor::isSensitive(const ClipboardItem &item) const
{
    const std::optional<QString> text = item.getContentAsString();
    return text && ContentDetector::isSensitive(*text);
}

void ClipboardMonitor::finishCapture(const ClipboardItemPtr &item)
{
    const bool sensitive = isSensitive(*item);

    RulesOutcome outcome;
    {
        ModelContext rulesContext(m_modelContainer);
        outcome = RulesEngine().evaluate(*item, rulesContext);
    }
    if (!outcome.shouldSave) {
        Diagnostics::print(QStringLiteral("Rule engine: item not saved (Don't save to history)"));
        drop(*item);
        return;
    }

    // Secrets that no rule took care of are masked and expire soon.
    if (sensitive && !outcome.handledSensitive)
        maskIfSensitive(*item);  // rules may have changed the text

    setLatestItem(item);
    m_latestItemChange = m_clipChanges.contains(item.get()) ? std::optional(m_clipChanges.take(item.get()))
                                                            : std::nullopt;
    AnalyticsService::shared().signal(QStringLiteral("clipboardCaptured"),
                                      {{QStringLiteral("type"), ClipboardTypes::displayName(item->clipboardType())},
                                       {QStringLiteral("size"), AnalyticsService::sizeBucket(item->size())}});

    // While the store is repaired, copies wait for it, in order.
    if (m_modelContainer.isRepairing() || !m_heldForRepair.isEmpty())
        holdForRepair(item);
    else if (!saveCapture(item, true))
        return;

    if (UserDefaults::standard().boolValue(QStringLiteral("soundNotifications")))
        SoundPlayer::shared().play(QStringLiteral("Pop"));
    if (UserDefaults::standard().boolValue(QStringLiteral("showCopyNotification")))
        showCopyNotification(item);
}

bool ClipboardMonitor::saveCapture(const ClipboardItemPtr &item, bool mayHold)
{
    m_context->insert(item);
    try {
        m_context->save();
    } catch (const StoreError &e) {
        // Only this clip is given up: left pending, it would make every
        // later save fail too (a disk too full for a large image).
        m_context->remove(item);
        // A damaged page: the store is rebuilt, and the copy saved into it.
        if (e.kind() == StoreError::Kind::Damaged && mayHold) {
            holdForRepair(item);
            return true;
        }
        Diagnostics::print(QStringLiteral("Failed to save clipboard item: ") + e.description());
        reportSaveFailure(e);
        drop(*item);
        return false;
    }
    m_saveFailureReported = false;
    m_tooLargeReported = false;
    try {
        m_persistenceService->cleanupOldItems();
    } catch (const StoreError &e) {
        // The trim runs again after the next clip.
        m_context->rollback();
        Diagnostics::print(QStringLiteral("Failed to save clipboard item: ") + e.description());
        drop(*item);
        return false;
    }
    NotificationCenter::defaultCenter().post(NotificationName::clipboardChanged);
    startTasks(*item);
    return true;
}

void ClipboardMonitor::holdForRepair(const ClipboardItemPtr &item)
{
    Diagnostics::print(QStringLiteral("⏳ The history is being repaired: the copy is kept until then"));
    m_heldForRepair.append(item);
}

void ClipboardMonitor::saveHeldCopies(bool repaired)
{
    const QList<ClipboardItemPtr> held = std::exchange(m_heldForRepair, {});
    int saved = 0;
    for (const ClipboardItemPtr &item : held)
        saved += saveCapture(item, false);
    if (repaired)
        m_keptThroughRepair += saved;
    if (!held.isEmpty())
        Diagnostics::print(QStringLiteral("📥 %1 of %2 copies made during the repair saved").arg(saved).arg(held.size()));
}

bool ClipboardMonitor::maskIfSensitive(ClipboardItem &item)
{
    const std::optional<QString> text = item.getContentAsString();
    if (!text || !ContentDetector::isSensitive(*text))
        return false;
    if (!item.maskMode())
        item.setMaskMode(kAutomaticMaskMode);
    if (item.clipboardType() == ClipboardType::richText) {
        const QByteArray bytes = text->toUtf8();
        item.setType(ClipboardTypes::rawValue(ClipboardType::plainText));
        item.setContent(bytes);
        item.setSize(bytes.size());
    }
    item.setPreview(Text::characterPrefix(*text, kAutomaticPreviewLength));
    const QDateTime limit = Clock::now().addSecs(kAutomaticExpirySeconds);
    const std::optional<QDateTime> expires = item.expiresAt();
    item.setExpiresAt(expires && *expires < limit ? *expires : limit);
    AnalyticsService::shared().signal(QStringLiteral("sensitiveContentDetected"));
    return true;
}

void ClipboardMonitor::reportSaveFailure(const StoreError &error)
{
    // Once until a clip is saved again.
    if (std::exchange(m_saveFailureReported, true))
        return;
    const QString reason =
        error.kind() == StoreError::Kind::Full ? QStringLiteral("the disk is full") : error.description();
    Notifier::shared().deliver(QStringLiteral("Quillbox couldn’t save a copy"),
                               QStringLiteral("The copy was not kept: %1. Later copies are kept again as soon as the "
                                              "history can be written (%2).")
                                   .arg(reason, m_modelContainer.path()));
}

void ClipboardMonitor::reportTooLarge(const Capture &capture)
{
    QStringList tooLarge = m_pasteboard.typesOverLimit();
    if (capture.disableImageCopy)
        tooLarge.removeIf([](const QString &type) { return type == PasteboardType::png || type == PasteboardType::tiff; });
    if (tooLarge.isEmpty())
        return;
    if (const auto &bundleID = capture.base.sourceAppBundleID; bundleID && isAppIgnored(*bundleID))
        return;
    Diagnostics::print(QStringLiteral("⏭️ Not keeping a copy too large to read: ") + tooLarge.join(QStringLiteral(", ")));
    // Once until a clip is saved again.
    if (std::exchange(m_tooLargeReported, true))
        return;
    Notifier::shared().deliver(QStringLiteral("Quillbox couldn’t keep a copy"),
                               QStringLiteral("The copy was not kept: it is larger than the %1 MB Quillbox reads "
                                              "from the clipboard.")
                                   .arg(Pasteboard::maxReadBytes >> 20));
}

void ClipboardMonitor::reportReplaced(const CopySource &source)
{
    const QString app = source.app ? source.app->name : QString();
    Diagnostics::print(QStringLiteral("⏭️ A copy was replaced before it could be read")
                       + (app.isEmpty() ? QString() : QStringLiteral(" (from %1)").arg(app)));
    Notifier::shared().deliver(QStringLiteral("Quillbox couldn’t keep a copy"),
                               app.isEmpty()
                                   ? QStringLiteral("A copy was replaced before Quillbox could read it.")
                                   : QStringLiteral("A copy from %1 was replaced before Quillbox could read it.").arg(app));
}

void ClipboardMonitor::showCopyNotification(const ClipboardItemPtr &item)
{
    QTimer::singleShot(0, QCoreApplication::instance(), [item] {
        const QString body = item->maskMode() ? ContentDetector::maskedText(*item) : item->shortPreview();
        Notifier &notifier = Notifier::shared();
        const quint32 id = notifier.deliver(QStringLiteral("Clipboard Captured"), body, SourceTracker::sourceIcon(*item));
        if (id == 0)
            return;
        QTimer::singleShot(kNotificationLifetimeMs, QCoreApplication::instance(),
                           [id] { Notifier::shared().withdraw(id); });
    });
}

bool ClipboardMonitor::copyToClipboard(const ClipboardItemPtr &item)
{
    const QList<Pasteboard::Entry> entries = clipboardEntries(*item);
    if (entries.isEmpty()) {
        Diagnostics::print(QStringLiteral("❌ Failed to copy item: it holds nothing that can be put on the clipboard"));
        return false;
    }
    if (!writeInternalCopy(entries)) {
        Diagnostics::print(QStringLiteral("❌ Failed to copy item: the clipboard did not take it"));
        return false;
    }
    RuleEffects::itemWasUsed(*item);
    item->recordCopy();
    try {
        m_context->save();
    } catch (const StoreError &e) {
        Diagnostics::print(QStringLiteral("Failed to record copy: ") + e.description());
    }
    return true;
}

bool ClipboardMonitor::writeInternalCopy(const QList<Pasteboard::Entry> &entries)
{
    // Marked before the write: a write that waits for the clipboard lets
    // timers run meanwhile.
    m_isInternalCopy = true;
    const bool written = m_pasteboard.write(entries);
    if (written)
        m_changeCount = m_pasteboard.changeCount();  // the write's own change is seen
    scheduleInternalCopyReset();
    return written;
}

void ClipboardMonitor::syncChangeCount()
{
    m_changeCount = m_pasteboard.changeCount();
    m_isInternalCopy = true;
    scheduleInternalCopyReset();
}

void ClipboardMonitor::scheduleInternalCopyReset()
{
    // Each write schedules its own reset; none cancels an earlier one.
    // A change that came meanwhile is looked at once the mark is gone.
    QTimer::singleShot(internalCopyMarkMs, this, [this] {
        m_isInternalCopy = false;
        if (isMonitoring())
            checkClipboard();
    });
}
