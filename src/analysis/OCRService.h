#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QUrl>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class QImage;
class QObject;

// One recognised word. The box is normalised to the image (0…1 on both axes)
// with the origin at the image's lower-left corner.
struct OCRWord {
    QString text;
    float confidence = 0;  // 0…1
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    bool operator==(const OCRWord &) const = default;
};

// One recognised line, its box as a word's, with its words in reading order.
struct OCRLine {
    QString text;
    float confidence = 0;  // 0…1
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    QList<OCRWord> words;  // not part of the stored form

    bool operator==(const OCRLine &) const = default;

    // The stored form: a compact JSON array of objects with the keys "text",
    // "confidence", "x", "y", "width" and "height", in that order (the words
    // are left out; decoded lines have none).
    static QByteArray encodeList(const QList<OCRLine> &lines);
    // Reads the stored form; nothing when it is not an array or any element
    // lacks one of the six keys or has a value of the wrong type.
    static std::optional<QList<OCRLine>> decodeList(const QByteArray &json);
};

// One decoded code and where it stands, normalised as a word's box.
struct OCRCode {
    QString text;  // the payload
    QString name;  // the symbology's display name ("QR Code", "EAN-13", …)
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    bool operator==(const OCRCode &) const = default;
};

struct OCRResult {
    enum class ContentType { barcode, qrCode, ocrText };

    QString text;  // the codes' payloads, or the recognised text
    ContentType type = ContentType::ocrText;
    QString barcodeName;  // the symbology's display name when type is barcode
    float confidence = 0;
    QStringList detectedColors;  // "#" and upper-case hex digits
    QList<QUrl> detectedURLs;
    std::optional<QString> detectedCodeLanguage;
    QList<OCRLine> lines;  // empty for codes, except from analyze()
    QList<OCRCode> codes;  // the codes read, in the order found
};

struct OCRError {
    enum class Kind { recognitionFailed, invalidImage, noTextFound };
    Kind kind = Kind::recognitionFailed;
    QString underlying;  // the recogniser's own message (recognitionFailed)

    QString errorDescription() const;
};

// A recognition's answer: a result or an error.
class OCROutcome
{
public:
    OCROutcome(OCRResult result) : m_result(std::move(result)) {}
    OCROutcome(OCRError error) : m_error(std::move(error)) {}

    bool succeeded() const { return m_result.has_value(); }
    const OCRResult &result() const { return *m_result; }
    const OCRError &error() const { return *m_error; }

private:
    std::optional<OCRResult> m_result;
    std::optional<OCRError> m_error;
};

// Reads what an image shows: barcodes and QR codes first (ZXing), and only
// when there are none, text (Tesseract), with the colour codes, web addresses
// and programming language found in what was read.
namespace OCRService {

enum class RecognitionLevel { fast, accurate };

// Largest image, in pixels, that is decoded for recognition.
inline constexpr qint64 maxImagePixels = 50'000'000;

// The least confidence of a line of recognised text that is kept. What the
// engine makes of pictures without writing (symbols, mirrored or scrambled
// writing) stays below 0.5; clear writing of any polarity reads above 0.9.
// Lines below it are dropped from a result, and a text result below it is
// neither stored nor shown.
inline constexpr float minimumConfidence = 0.6f;

// Whether a result is worth keeping: codes always, text at or above
// minimumConfidence.
bool isConfident(const OCRResult &result);

// The recognition language as the settings name it: "auto" (English and the
// interface languages whose data is installed) or a language code such as
// "es-ES" or "zh-Hans", read together with English. A language whose data is
// not installed reads as "auto". Takes effect at the next recognition.
void setLanguage(const QString &settingCode);
// Whether the recognition data of a settings language is installed ("auto":
// English's).
bool isLanguageInstalled(const QString &settingCode);
// The engine's languages for a settings language, as "spa+eng".
QString engineLanguages(const QString &settingCode);

using Completion = std::function<void(const OCROutcome &)>;

// Stops a recognition it was handed to: one still waiting never starts, one
// under way stops at its next word, and its completion is not called.
class Cancellation
{
public:
    Cancellation() : m_flag(std::make_shared<std::atomic<bool>>(false)) {}
    void cancel() const { m_flag->store(true); }
    bool isCancelled() const { return m_flag->load(); }

private:
    std::shared_ptr<std::atomic<bool>> m_flag;
};

// Recognises on a worker thread (one recognition at a time) and calls
// `completion` on the main thread; not at all when `context` is destroyed first.
void extractText(const QImage &image, RecognitionLevel level, QObject *context, Completion completion);
// The same for encoded image bytes (PNG, JPEG, …), decoded on the worker.
void extractText(const QByteArray &encodedImage, RecognitionLevel level, QObject *context, Completion completion);

// Reads both what extractText reads and, next to any codes, the text around
// them, with the boxes of the lines, words and codes: codes decide the type and
// text as in extractText, while `lines` holds the text found beside them.
// Decodes the bytes on the worker; never calls `completion` once `cancel` is set.
void analyze(const QByteArray &encodedImage, RecognitionLevel level, QObject *context, Cancellation cancel,
             Completion completion);

// The synchronous recognition behind extractText; callable from any thread.
OCROutcome recognize(const QImage &image, RecognitionLevel level);
// The synchronous analysis behind analyze; callable from any thread.
OCROutcome analyzeImage(const QImage &image, RecognitionLevel level);
// Decodes image bytes within maxImagePixels; nothing when they are no image.
std::optional<QImage> decodeImage(const QByteArray &bytes);

// The codes in the image, or nothing.
std::optional<OCRResult> detectBarcode(const QImage &image);
// The text in the image: dark on light and light on dark alike, without the
// lines read below minimumConfidence (none left, or no word of two letters or
// digits among them: noTextFound).
OCROutcome performOCR(const QImage &image, RecognitionLevel level);

// Display name of a ZXing::BarcodeFormat value ("Barcode" for none or an
// unnamed one); ITF reads "ITF14" with 14 digits and "I2of5" otherwise.
QString barcodeTypeName(std::optional<int> zxingFormat, QStringView payload = {});
QStringList extractColors(QStringView text);
QList<QUrl> extractURLs(QStringView text);
std::optional<QString> detectCodeLanguage(QStringView text);

} // namespace OCRService
