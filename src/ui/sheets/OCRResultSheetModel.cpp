#include "OCRResultSheetModel.h"

#include "analysis/CodeLanguage.h"
#include "platform/base/Diagnostics.h"
#include "platform/Pasteboard.h"
#include "platform/base/SymbolName.h"
#include "platform/base/Text.h"
#include "platform/UrlOpener.h"
#include "analysis/WebLink.h"

#include <QBuffer>
#include <QImageReader>

#include <cmath>

namespace {

// Whether the bytes hold a picture the image readers know, read from its header.
bool looksLikeImage(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return false;
    QByteArray data = bytes;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    return reader.canRead();
}

} // namespace

OCRResultSheetModel::OCRResultSheetModel(QObject *parent) : QObject(parent), m_links(this), m_lines(this) {}

OCRResultSheetModel::~OCRResultSheetModel() { stopRecognition(); }

void OCRResultSheetModel::setItem(const ClipboardItemPtr &item) { m_item = item; }

void OCRResultSheetModel::setClips(ClipSource *clips)
{
    if (m_clips == clips)
        return;
    m_clips = clips;
    Q_EMIT inputChanged();
}

void OCRResultSheetModel::setClipId(const QString &clipId)
{
    if (m_clipId == clipId)
        return;
    m_clipId = clipId;
    Q_EMIT inputChanged();
}

ClipboardItemPtr OCRResultSheetModel::currentItem() const
{
    if (m_item)
        return m_item;
    return m_clips ? m_clips->item(QUuid::fromString(m_clipId)) : nullptr;
}

// ---- read-outs -------------------------------------------------------------

OCRResultSheetModel::State OCRResultSheetModel::state() const
{
    if (m_isProcessing)
        return Processing;
    return m_errorMessage ? Error : Result;
}

OCRResultSheetModel::ContentType OCRResultSheetModel::contentType() const
{
    switch (m_contentType) {
    case OCRResult::ContentType::qrCode: return QrCode;
    case OCRResult::ContentType::barcode: return Barcode;
    case OCRResult::ContentType::ocrText: break;
    }
    return OcrText;
}

QString OCRResultSheetModel::symbol() const
{
    switch (m_contentType) {
    case OCRResult::ContentType::qrCode: return SymbolName("qrcode");
    case OCRResult::ContentType::barcode: return SymbolName("barcode");
    case OCRResult::ContentType::ocrText: break;
    }
    return SymbolName("text.viewfinder");
}

QString OCRResultSheetModel::title() const
{
    switch (m_contentType) {
    case OCRResult::ContentType::qrCode: return QStringLiteral("QR Code");
    case OCRResult::ContentType::barcode:
        return m_barcodeName.isEmpty() ? QStringLiteral("Barcode") : m_barcodeName;
    case OCRResult::ContentType::ocrText: break;
    }
    return QStringLiteral("Extracted Text");
}

QString OCRResultSheetModel::subtitle() const
{
    return m_isProcessing ? QStringLiteral("Reading image…") : characterCountText();
}

QString OCRResultSheetModel::calloutSymbol() const
{
    return m_contentType == OCRResult::ContentType::ocrText ? SymbolName("info.circle.fill") : symbol();
}

QString OCRResultSheetModel::calloutText() const
{
    switch (m_contentType) {
    case OCRResult::ContentType::qrCode:
        return QStringLiteral("QR code detected and decoded. You can edit before copying or saving");
    case OCRResult::ContentType::barcode:
        return QStringLiteral("Barcode detected and decoded. You can edit before copying or saving");
    case OCRResult::ContentType::ocrText: break;
    }
    return QStringLiteral("The extracted text can be edited before copying or saving");
}

void OCRResultSheetModel::setExtractedText(const QString &text)
{
    if (m_extractedText == text)
        return;
    m_extractedText = text;
    Q_EMIT extractedTextChanged();
    Q_EMIT changed();  // the subtitle counts the characters
}

int OCRResultSheetModel::characterCount() const { return int(Text::characterCount(m_extractedText)); }

QString OCRResultSheetModel::characterCountText() const
{
    return QString::number(characterCount()) + QStringLiteral(" characters");
}

QString OCRResultSheetModel::confidenceText() const { return OCRDisplay::percentText(m_confidence); }

OCRResultSheetModel::ConfidenceLevel OCRResultSheetModel::confidenceLevel() const
{
    if (m_confidence > 0.9f)
        return High;
    if (m_confidence > 0.7f)
        return Medium;
    return Low;
}

QString OCRResultSheetModel::codeLanguage() const
{
    if (!m_detectedCodeLanguage)
        return {};
    const std::optional<CodeLanguage> language = CodeLanguage::fromRawValue(*m_detectedCodeLanguage);
    return language ? language->rawValue() : QString();
}

void OCRResultSheetModel::setShowLineByLine(bool show)
{
    if (m_showLineByLine == show)
        return;
    m_showLineByLine = show;
    Q_EMIT showLineByLineChanged();
}

// ---- the appear step and recognition -----------------------------------------

void OCRResultSheetModel::start()
{
    const ClipboardItemPtr item = currentItem();
    const std::optional<QString> stored = item ? item->imageTextContent() : std::nullopt;
    if (!stored || stored->isEmpty()) {
        recognize();
        return;
    }
    // The capture's background result, shown as text whatever it came from.
    Diagnostics::print(QStringLiteral("✅ Using pre-extracted OCR text from background processing"));
    stopRecognition();
    m_contentType = OCRResult::ContentType::ocrText;
    m_barcodeName.clear();
    const float confidence = item->ocrConfidence().value_or(0.0f);
    m_confidence = std::isfinite(confidence) ? confidence : 0.0f;
    m_detectedColors = item->ocrDetectedColors().value_or(QStringList());
    QList<QUrl> urls;
    for (const QString &text : item->ocrDetectedURLs().value_or(QStringList())) {
        const QUrl url(text, QUrl::StrictMode);
        if (url.isValid() && !url.isRelative())
            urls << url;
    }
    m_links.setUrls(urls);
    m_detectedCodeLanguage = item->ocrCodeLanguage();
    QList<OCRLine> lines;
    if (const std::optional<QByteArray> data = item->ocrLinesData())
        lines = OCRLine::decodeList(*data).value_or(QList<OCRLine>());
    m_lines.setLines(lines);
    m_errorMessage.reset();
    m_isProcessing = false;
    setExtractedText(*stored);
    Q_EMIT changed();
    Q_EMIT focusTextRequested();
}

void OCRResultSheetModel::retry() { recognize(); }

void OCRResultSheetModel::recognize()
{
    stopRecognition();
    m_isProcessing = true;
    m_errorMessage.reset();
    setExtractedText(QString());
    Q_EMIT changed();

    const ClipboardItemPtr item = currentItem();
    const QByteArray bytes =
        item && item->clipboardType() == ClipboardType::image ? item->content() : QByteArray();
    if (!looksLikeImage(bytes)) {
        m_errorMessage = QStringLiteral("Unable to load image");
        m_isProcessing = false;
        Q_EMIT changed();
        return;
    }
    // Always at the accurate level, off the main thread.
    const OCRService::Cancellation cancellation;
    m_recognition = cancellation;
    OCRService::analyze(bytes, OCRService::RecognitionLevel::accurate, this, cancellation,
                        [this](const OCROutcome &outcome) { applyOutcome(outcome); });
}

void OCRResultSheetModel::applyOutcome(const OCROutcome &outcome)
{
    m_recognition.reset();
    if (!outcome.succeeded()) {
        m_errorMessage = outcome.error().errorDescription();
    } else {
        const OCRResult &result = outcome.result();
        m_contentType = result.type;
        m_barcodeName = result.barcodeName;
        m_confidence = std::isfinite(result.confidence) ? result.confidence : 0.0f;
        m_detectedColors = result.detectedColors;
        m_links.setUrls(result.detectedURLs);
        m_detectedCodeLanguage = result.detectedCodeLanguage;
        m_lines.setLines(result.lines);
        setExtractedText(result.text);
    }
    m_isProcessing = false;
    Q_EMIT changed();
    if (outcome.succeeded())
        Q_EMIT focusTextRequested();
}

void OCRResultSheetModel::stopRecognition()
{
    if (m_recognition)
        m_recognition->cancel();
    m_recognition.reset();
}

// ---- actions -----------------------------------------------------------------

void OCRResultSheetModel::copy()
{
    if (!canSubmit())
        return;
    stopRecognition();
    Q_EMIT copyRequested(m_extractedText);
    Q_EMIT closeRequested();
}

void OCRResultSheetModel::saveAsNewItem()
{
    if (!canSubmit())
        return;
    stopRecognition();
    Q_EMIT saveRequested(m_extractedText);
    Q_EMIT closeRequested();
}

void OCRResultSheetModel::cancel()
{
    stopRecognition();
    Q_EMIT closeRequested();
}

bool OCRResultSheetModel::openLink(int row)
{
    if (row < 0 || row >= m_links.urls().size())
        return false;
    const QUrl &url = m_links.urls()[row];
    if (!WebLink::isOpenable(url))
        return false;
    return UrlOpener::shared().open(url);
}

void OCRResultSheetModel::copyColor(const QString &hex)
{
    if (hex.isEmpty())
        return;
    Pasteboard::general().write({{PasteboardType::string, hex.toUtf8()}});
}
