// The work a stored clip gets after its capture: the language of a text,
// text and code recognition for an image, the page preview for a link.
// Results are written back on the main thread to the clip with the same id,
// if it is still stored.
#include "ClipboardMonitor.h"

#include "platform/AnalyticsService.h"
#include "platform/base/Dates.h"
#include "platform/base/Diagnostics.h"
#include "analysis/LinkPreviewFetcher.h"
#include "store/ModelContext.h"
#include "platform/base/NotificationCenter.h"
#include "analysis/OCRService.h"
#include "store/StoreError.h"
#include "platform/base/Text.h"
#include "platform/base/UserDefaults.h"
#include "analysis/WebLink.h"

#include <QCoreApplication>

#include <algorithm>

namespace {

bool recognitionEnabled()
{
    const UserDefaults &defaults = UserDefaults::standard();
    const QString key = QStringLiteral("autoOCREnabled");
    return !defaults.contains(key) || defaults.boolValue(key);
}

} // namespace

ClipboardItemPtr ClipboardMonitor::storedClip(const QUuid &id)
{
    try {
        return m_context->find<ClipboardItem>(id);
    } catch (const StoreError &) {
        return nullptr;
    }
}

void ClipboardMonitor::startTasks(const ClipboardItem &item)
{
    const PendingTasks tasks = m_pendingTasks.take(&item);
    // Off capture's worker and at low priority: later copies never wait for it.
    m_languages->guess(item);
    // A masked clip is neither read nor looked up on the network.
    if (item.maskMode())
        return;
    if (!tasks.image.isNull() && item.clipboardType() == ClipboardType::image && recognitionEnabled())
        performBackgroundOCR(item.id(), tasks.image);
    if (item.clipboardType() == ClipboardType::link) {
        // The address as the rules left it (stripped of tracking, say).
        const std::optional<QUrl> url = WebLink::url(item.preview());
        const QString address = url ? url->toString(QUrl::FullyEncoded) : tasks.previewAddress;
        if (!address.isEmpty())
            fetchLinkPreview(item.id(), address);
    }
}

void ClipboardMonitor::performBackgroundOCR(const QUuid &id, const QImage &image)
{
    Diagnostics::print(QStringLiteral("🔄 Starting background OCR for image..."));
    if (const ClipboardItemPtr clip = storedClip(id))
        clip->setOcrStatus(ClipboardItem::rawValue(ClipboardItem::OCRStatus::processing));
    const auto level = UserDefaults::standard().string(QStringLiteral("ocrAccuracy")) == QStringLiteral("accurate")
                           ? OCRService::RecognitionLevel::accurate
                           : OCRService::RecognitionLevel::fast;
    m_recognizing.insert(id);
    taskServices.recognize(image, level, this, [this, id](const OCROutcome &answer) { storeRecognition(id, answer); });
}

void ClipboardMonitor::storeRecognition(const QUuid &id, const OCROutcome &answer)
{
    m_recognizing.remove(id);
    // Text read with too little confidence is noise: kept as no text at all,
    // so it is neither stored, nor shown as found, nor searched.
    const bool noise = answer.succeeded() && !answer.result().text.isEmpty()
                       && !OCRService::isConfident(answer.result());
    const OCROutcome outcome = noise ? OCROutcome(OCRError{OCRError::Kind::noTextFound, {}}) : answer;
    if (!outcome.succeeded()) {
        Diagnostics::print(QStringLiteral("⚠️ OCR failed: ") + outcome.error().errorDescription());
        const ClipboardItemPtr clip = storedClip(id);
        if (!clip)
            return;  // deleted meanwhile: left alone
        clip->setOcrStatus(ClipboardItem::rawValue(ClipboardItem::OCRStatus::failed));
        try {
            m_context->save();
        } catch (const StoreError &e) {
            Diagnostics::print(QStringLiteral("❌ Failed to save OCR status: ") + e.description());
        }
        return;
    }
    const OCRResult &result = outcome.result();
    // The recognised text may hold anything the image showed: it is never printed.
    Diagnostics::print(QStringLiteral("✅ OCR completed: ") + QString::number(Text::characterCount(result.text))
                       + QStringLiteral(" characters"));
    const int percent = int(result.confidence * 100.0f);
    AnalyticsService::shared().signal(QStringLiteral("ocrCompleted"),
                                      {{QStringLiteral("confidence"), QString::number(percent)}});
    Diagnostics::print(QStringLiteral("   Confidence: ") + QString::number(percent) + u'%');
    Diagnostics::print(QStringLiteral("   Detected colors: ") + QString::number(result.detectedColors.size()));
    Diagnostics::print(QStringLiteral("   Detected URLs: ") + QString::number(result.detectedURLs.size()));
    Diagnostics::print(QStringLiteral("   Detected code: ") + result.detectedCodeLanguage.value_or(QStringLiteral("None")));

    const ClipboardItemPtr clip = storedClip(id);
    if (!clip)
        return;
    QStringList urls;
    for (const QUrl &url : result.detectedURLs)
        urls.append(url.toString(QUrl::FullyEncoded));
    clip->setImageTextContent(result.text);
    clip->setOcrConfidence(result.confidence);
    clip->setOcrDetectedColors(result.detectedColors);
    clip->setOcrDetectedURLs(urls);
    clip->setOcrCodeLanguage(result.detectedCodeLanguage);
    clip->setOcrProcessedDate(Clock::now());
    clip->setOcrLinesData(OCRLine::encodeList(result.lines));
    clip->setOcrStatus(ClipboardItem::rawValue(result.text.isEmpty() ? ClipboardItem::OCRStatus::noTextFound
                                                                     : ClipboardItem::OCRStatus::completed));
    try {
        m_context->save();
        Diagnostics::print(QStringLiteral("✅ OCR metadata saved to database"));
    } catch (const StoreError &e) {
        Diagnostics::print(QStringLiteral("❌ Failed to save OCR metadata: ") + e.description());
    }
}

void ClipboardMonitor::processAllImages()
{
    using F = ClipboardItem::Fields;
    const QList<QString> unread{ClipboardItem::rawValue(ClipboardItem::OCRStatus::notProcessed),
                                ClipboardItem::rawValue(ClipboardItem::OCRStatus::failed),
                                ClipboardItem::rawValue(ClipboardItem::OCRStatus::processing)};
    const std::optional<int> added =
        queueImagesToRead(F::maskMode.isNull() && (F::ocrStatus.isNull() || F::ocrStatus.in(unread)));
    if (!added)
        return;
    Diagnostics::print(QStringLiteral("🔄 Reading the text of ") + QString::number(*added)
                       + QStringLiteral(" stored images"));
}

void ClipboardMonitor::readInterruptedImages()
{
    using F = ClipboardItem::Fields;
    const std::optional<int> added =
        queueImagesToRead(F::ocrStatus == ClipboardItem::rawValue(ClipboardItem::OCRStatus::processing));
    if (added && *added > 0)
        Diagnostics::print(QStringLiteral("🔄 Reading again the text of ") + QString::number(*added)
                           + QStringLiteral(" images whose reading was cut short"));
}

std::optional<int> ClipboardMonitor::queueImagesToRead(const Predicate &which)
{
    using F = ClipboardItem::Fields;
    FetchDescriptor<ClipboardItem> d;
    d.predicate = F::type == ClipboardTypes::rawValue(ClipboardType::image) && which;
    QList<ClipboardItemPtr> found;
    try {
        found = m_context->fetch(d);
    } catch (const StoreError &e) {
        Diagnostics::print(QStringLiteral("❌ Failed to list the images to read: ") + e.description());
        return std::nullopt;
    }
    // Newest first, ordered here: ordered by the store, the read would walk
    // every image by time (and read each row) instead of looking the few up
    // by their reading state.
    std::stable_sort(found.begin(), found.end(), [](const ClipboardItemPtr &a, const ClipboardItemPtr &b) {
        return a->timestamp() > b->timestamp();
    });
    int added = 0;
    bool changed = false;
    for (const ClipboardItemPtr &clip : std::as_const(found)) {
        // Being read already, after its capture or by an earlier request.
        if (m_imagesToRead.contains(clip->id()) || m_recognizing.contains(clip->id()))
            continue;
        if (clip->maskMode()) {
            // Masked while it was read: not read, and no longer said to be.
            clip->setOcrStatus(ClipboardItem::rawValue(ClipboardItem::OCRStatus::notProcessed));
            changed = true;
            continue;
        }
        m_imagesToRead.append(clip->id());
        ++added;
    }
    if (changed) {
        try {
            m_context->save();
        } catch (const StoreError &e) {
            Diagnostics::print(QStringLiteral("❌ Failed to save OCR status: ") + e.description());
        }
    }
    if (!m_readingStoredImage)
        readNextStoredImage();
    return added;
}

void ClipboardMonitor::readNextStoredImage()
{
    while (!m_imagesToRead.isEmpty()) {
        const QUuid id = m_imagesToRead.takeFirst();
        const ClipboardItemPtr clip = storedClip(id);
        if (!clip || clip->maskMode())
            continue;  // deleted or masked meanwhile
        const QByteArray bytes = clip->content();
        if (bytes.isEmpty()) {
            // Nothing to read: not left "processing" by an earlier run.
            if (clip->ocrStatus() == ClipboardItem::rawValue(ClipboardItem::OCRStatus::processing))
                clip->setOcrStatus(ClipboardItem::rawValue(ClipboardItem::OCRStatus::failed));
            continue;
        }
        m_readingStoredImage = true;
        m_recognizing.insert(id);
        clip->setOcrStatus(ClipboardItem::rawValue(ClipboardItem::OCRStatus::processing));
        try {
            m_context->save();
        } catch (const StoreError &e) {
            Diagnostics::print(QStringLiteral("❌ Failed to save OCR status: ") + e.description());
        }
        const auto level = UserDefaults::standard().string(QStringLiteral("ocrAccuracy")) == QStringLiteral("accurate")
                               ? OCRService::RecognitionLevel::accurate
                               : OCRService::RecognitionLevel::fast;
        taskServices.recognizeEncoded(bytes, level, this, [this, id](const OCROutcome &answer) {
            m_readingStoredImage = false;
            storeRecognition(id, answer);
            readNextStoredImage();
        });
        return;
    }
}

void ClipboardMonitor::fetchLinkPreview(const QUuid &id, const QString &address)
{
    taskServices.fetchPreview(address, this, [this, id](const std::optional<LinkPreviewData> &preview) {
        if (!preview)
            return;
        const ClipboardItemPtr clip = storedClip(id);
        if (!clip)
            return;  // deleted meanwhile: left alone
        clip->setLinkTitle(preview->title);
        clip->setLinkDescription(preview->description);
        clip->setLinkImageURL(preview->imageURL);
        clip->setLinkImageData(preview->imageData);
        try {
            m_context->save();
        } catch (const StoreError &) {
            // The preview stays in memory; the next save stores it.
        }
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [] { NotificationCenter::defaultCenter().post(NotificationName::linkPreviewUpdated); },
            Qt::QueuedConnection);
    });
}
