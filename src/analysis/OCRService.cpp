#include "OCRService.h"

#include "CodeDetector.h"
#include "RecognisedData.h"
#include "platform/base/JsonWriter.h"
#include "platform/base/ProgramModules.h"
#include "platform/base/Regex.h"
#include "platform/base/Text.h"
#include "platform/base/Workers.h"
#include "WebLink.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImage>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QMutex>
#include <QPainter>
#include <QPointer>
#include <QSet>

#define ZX_USE_UTF8 1
#include <ZXing/ReadBarcode.h>

#include "textengine/TextEngine.h"

#include <QFileInfo>
#include <QLibrary>

#include <algorithm>
#include <array>
#include <atomic>
#include <charconv>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <utility>

namespace {

// ---- images --------------------------------------------------------------

// 8-bit grey, transparent areas laid on white so dark text on a clear
// background stays readable.
QImage greyscale(const QImage &image)
{
    if (!image.hasAlphaChannel())
        return image.convertToFormat(QImage::Format_Grayscale8);
    QImage flat(image.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    QPainter painter(&flat);
    painter.drawImage(0, 0, image);
    painter.end();
    return flat.convertToFormat(QImage::Format_Grayscale8);
}

// Whether a grey picture shows light text on a darker ground (dark editors,
// terminals, white on colour): its ground, the median grey, is darker than
// most of its ink, the pixels well away from the ground.
bool lightOnDark(const QImage &grey)
{
    std::array<qint64, 256> histogram{};
    for (int y = 0; y < grey.height(); ++y) {
        const uchar *row = grey.constScanLine(y);
        for (int x = 0; x < grey.width(); ++x)
            ++histogram[row[x]];
    }
    const qint64 half = qint64(grey.width()) * grey.height() / 2;
    int ground = 0;
    for (qint64 below = histogram[0]; below <= half && ground < 255; below += histogram[++ground]) {
    }
    constexpr int inkDistance = 48;
    qint64 lighter = 0, darker = 0;
    for (int value = 0; value < 256; ++value) {
        if (value > ground + inkDistance)
            lighter += histogram[value];
        else if (value < ground - inkDistance)
            darker += histogram[value];
    }
    if (lighter == darker)
        return ground < 128;
    return lighter > darker;
}

// Whether recognised lines hold writing: a word of two or more letters or
// digits. In photos without writing (brick, fabric, foliage) the engine reads
// lone marks ("=", ":", "|", "2"), some of them with high confidence.
bool holdsWriting(const QList<OCRLine> &lines)
{
    for (const OCRLine &line : lines) {
        int inWord = 0;
        for (const QChar c : line.text) {
            if (Text::isWhitespaceOrNewline(c.unicode()))
                inWord = 0;
            else if (c.isLetterOrNumber() && ++inWord >= 2)
                return true;
        }
    }
    return false;
}

// ---- text recognition ----------------------------------------------------

// The engine module, loaded at the first recognition and kept to the end.
struct EngineModule {
    TextEngine::Start start = nullptr;
    TextEngine::Recognize recognize = nullptr;
    TextEngine::End end = nullptr;
    QString failure;  // why it could not be loaded
};

EngineModule loadEngineModule()
{
    EngineModule module;
    QLibrary library(ProgramModules::path(QStringLiteral(QB_TEXT_ENGINE_PATH)));
    if (library.load()) {
        module.start = reinterpret_cast<TextEngine::Start>(library.resolve(TextEngine::startName));
        module.recognize = reinterpret_cast<TextEngine::Recognize>(library.resolve(TextEngine::recognizeName));
        module.end = reinterpret_cast<TextEngine::End>(library.resolve(TextEngine::endName));
    }
    if (!module.start || !module.recognize || !module.end) {
        module = {};
        module.failure = QStringLiteral("The text recognition engine could not be loaded: ") + library.errorString();
    }
    return module;
}

// The module is loaded ahead of the recognition, on a thread as the main
// thread: a load holds the dynamic loader's lock, which the main thread takes
// too (to start a thread), and one on the recognition's lowered worker kept
// the main thread waiting behind that worker on a busy machine.
struct ModuleLoad {
    std::mutex mutex;
    std::condition_variable done;
    bool started = false;
    std::optional<EngineModule> module;
};

ModuleLoad &moduleLoad()
{
    static auto *load = new ModuleLoad;  // a load may still run as the process ends
    return *load;
}

// Starts the load once. Not from a lowered thread: the pool's thread it may
// start would inherit its priority.
void loadModuleAhead()
{
    if (Workers::callerIsLowered())
        return;
    ModuleLoad &load = moduleLoad();
    {
        std::lock_guard lock(load.mutex);
        if (std::exchange(load.started, true))
            return;
    }
    Workers::run(Workers::Pool::Waited, [&load] {
        EngineModule module = loadEngineModule();
        std::lock_guard lock(load.mutex);
        load.module = std::move(module);
        load.done.notify_all();
    });
}

// The module loaded ahead, once loaded; loaded here when no load was started.
EngineModule engineModule()
{
    ModuleLoad &load = moduleLoad();
    std::unique_lock lock(load.mutex);
    if (std::exchange(load.started, true)) {
        load.done.wait(lock, [&load] { return load.module.has_value(); });
        return *load.module;
    }
    lock.unlock();
    return loadEngineModule();
}

// The folder of the engine's language data.
QString dataFolder()
{
    const QString prefix = qEnvironmentVariable("TESSDATA_PREFIX");
    return prefix.isEmpty() ? QStringLiteral(QB_TESSDATA_DIR) : prefix;
}

bool hasData(const QString &engineCode)
{
    return QFileInfo(dataFolder() + u'/' + engineCode + QStringLiteral(".traineddata")).isFile();
}

// The engine's code of a language ("spa", "chi_sim"); empty when it has none.
QString engineCode(const QLocale &locale)
{
    switch (locale.language()) {
    case QLocale::C:
    case QLocale::AnyLanguage:
        return {};
    case QLocale::Chinese:
        return locale.script() == QLocale::TraditionalChineseScript
                       || (locale.script() == QLocale::AnyScript
                           && (locale.territory() == QLocale::Taiwan || locale.territory() == QLocale::HongKong))
                   ? QStringLiteral("chi_tra")
                   : QStringLiteral("chi_sim");
    default:
        return QLocale::languageToCode(locale.language(), QLocale::ISO639Part2T);
    }
}

// English plus the user's interface languages that have data.
QString automaticLanguages()
{
    QStringList languages{QStringLiteral("eng")};
    for (const QString &name : QLocale::system().uiLanguages()) {
        const QString code = engineCode(QLocale(name));
        if (!code.isEmpty() && !languages.contains(code) && hasData(code))
            languages << code;
    }
    return languages.join(u'+');
}

// One engine for the process, reused by every recognition; the mutex makes
// recognitions take turns. It is started again when the languages change.
struct Recogniser {
    QMutex mutex;
    EngineModule module;
    bool loaded = false;
    void *engine = nullptr;
    QString languages;  // the running engine's
    QString failure;    // why the engine could not start, once it failed

    QMutex wantedMutex;
    QString wanted = QStringLiteral("auto");  // the settings language

    // No engine is ended here, at exit: the engine's library has torn its
    // own data down by then (its statics were made after this one). The
    // engine ends with the application (endRecognition()).
    void end()
    {
        QMutexLocker lock(&mutex);
        if (engine)
            module.end(engine);
        engine = nullptr;
        languages.clear();
    }
    // The engine for the wanted languages, started when first needed; nullptr
    // (and `failure`) when it cannot be.
    void *started()
    {
        if (!loaded) {
            loaded = true;
            module = engineModule();
            failure = module.failure;
        }
        if (!module.start)
            return nullptr;
        const QString next = OCRService::engineLanguages([this] {
            QMutexLocker lock(&wantedMutex);
            return wanted;
        }());
        if (next != languages || (!engine && failure.isEmpty())) {
            if (engine)
                module.end(engine);
            failure.clear();
            languages = next;
            engine = module.start(languages, &failure);
            if (!engine && languages != QStringLiteral("eng")) {
                QString englishFailure;
                engine = module.start(QStringLiteral("eng"), &englishFailure);
                if (engine)
                    qWarning("Text recognition reads English only: %s", qPrintable(failure));
                failure = engine ? QString() : englishFailure;
            }
        }
        return engine;
    }
};

Recogniser &recogniser()
{
    static Recogniser r;
    return r;
}

// ---- barcodes ------------------------------------------------------------

struct NamedFormat {
    ZXing::BarcodeFormat format;
    const char *name;
};
constexpr NamedFormat barcodeNames[] = {
    {ZXing::BarcodeFormat::Aztec, "Aztec Code"},
    {ZXing::BarcodeFormat::Code39, "Code 39"},
    {ZXing::BarcodeFormat::Code93, "Code 93"},
    {ZXing::BarcodeFormat::Code128, "Code 128"},
    {ZXing::BarcodeFormat::DataMatrix, "Data Matrix"},
    {ZXing::BarcodeFormat::EAN8, "EAN-8"},
    {ZXing::BarcodeFormat::EAN13, "EAN-13"},
    {ZXing::BarcodeFormat::PDF417, "PDF417"},
    {ZXing::BarcodeFormat::QRCode, "QR Code"},
    {ZXing::BarcodeFormat::UPCE, "UPC-E"},
};

// Colours, addresses and language of what was read.
void deriveFacts(OCRResult &result)
{
    result.detectedColors = OCRService::extractColors(result.text);
    result.detectedURLs = OCRService::extractURLs(result.text);
    result.detectedCodeLanguage = OCRService::detectCodeLanguage(result.text);
}

// ---- the worker ------------------------------------------------------------

// Set when the process ends: a recognition under way stops at its next word
// instead of holding up the exit (a large picture takes many seconds).
std::atomic<bool> &stopping()
{
    static std::atomic<bool> flag{false};
    return flag;
}

// The cancellation of the recognition the worker is running, if any.
thread_local const OCRService::Cancellation *currentCancellation = nullptr;

bool recognitionStopped()
{
    return stopping().load() || (currentCancellation && currentCancellation->isCancelled());
}

// Stops the recognition under way, drops those waiting and ends the engine.
// Runs when the application object goes, before the process's exit handlers:
// those tear the engine's library down, which must find no engine left and
// no recognition running (a recognition still loading its data frees the
// library's dictionary cache twice; an engine ended after it writes into
// freed memory).
void endRecognition();

// One recognition at a time, behind the main thread.
Workers::Serial &workers()
{
    recogniser();  // made first, so it outlives the queue's last job at exit
    struct Worker {
        Workers::Serial serial{Workers::Pool::Background};
        Worker() { qAddPostRoutine(endRecognition); }
        ~Worker() { stopping() = true; }  // the queue then drops what waits and waits for the rest
    };
    static Worker worker;
    return worker.serial;
}

void endRecognition()
{
    stopping() = true;
    Workers::Serial &serial = workers();
    serial.clear();
    serial.waitForDone();
    recogniser().end();
}

void runOnWorker(std::function<OCROutcome()> work, QObject *context, OCRService::Completion completion,
                 std::optional<OCRService::Cancellation> cancel = std::nullopt)
{
    if (stopping())
        return;  // the application has gone
    loadModuleAhead();
    const bool bound = context != nullptr;
    QPointer<QObject> guard(context);
    workers().start([work = std::move(work), bound, guard, completion = std::move(completion), cancel] {
        if (cancel && cancel->isCancelled())
            return;
        currentCancellation = cancel ? &*cancel : nullptr;
        const OCROutcome outcome = work();
        currentCancellation = nullptr;
        QCoreApplication *app = QCoreApplication::instance();
        if (!app || (cancel && cancel->isCancelled()))
            return;
        QMetaObject::invokeMethod(
            app,
            [bound, guard, completion, outcome, cancel] {
                if ((bound && !guard) || (cancel && cancel->isCancelled()))
                    return;
                if (completion)
                    completion(outcome);
            },
            Qt::QueuedConnection);
    });
}

// A box in image pixels (origin at the top left) normalised with the origin
// at the lower left.
struct NormalisedBox {
    double x, y, width, height;
};
NormalisedBox normalised(double left, double top, double right, double bottom, double width, double height)
{
    return {left / width, (height - bottom) / height, (right - left) / width, (bottom - top) / height};
}

QByteArray floatJson(float value)
{
    // The shortest text that reads back as the same 32-bit value.
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    return QByteArray(buffer, end - buffer);
}

} // namespace

// ---- OCRLine ---------------------------------------------------------------

QByteArray OCRLine::encodeList(const QList<OCRLine> &lines)
{
    const JsonWriter::Options compact{false, false, false};
    QByteArray out("[");
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const OCRLine &line = lines[i];
        if (i)
            out += ',';
        out += "{\"text\":" + JsonWriter::write(QJsonValue(line.text), compact);
        out += ",\"confidence\":" + floatJson(line.confidence);
        out += ",\"x\":" + JsonWriter::formatNumber(line.x);
        out += ",\"y\":" + JsonWriter::formatNumber(line.y);
        out += ",\"width\":" + JsonWriter::formatNumber(line.width);
        out += ",\"height\":" + JsonWriter::formatNumber(line.height);
        out += '}';
    }
    out += ']';
    return out;
}

std::optional<QList<OCRLine>> OCRLine::decodeList(const QByteArray &json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return std::nullopt;
    QList<OCRLine> lines;
    for (const QJsonValue &value : document.array()) {
        if (!value.isObject())
            return std::nullopt;
        const QJsonObject o = value.toObject();
        const QJsonValue text = o.value(QLatin1String("text"));
        if (!text.isString())
            return std::nullopt;
        double numbers[5];
        const char *keys[] = {"confidence", "x", "y", "width", "height"};
        for (int k = 0; k < 5; ++k) {
            const QJsonValue v = o.value(QLatin1String(keys[k]));
            if (!v.isDouble())
                return std::nullopt;
            numbers[k] = v.toDouble();
        }
        lines << OCRLine{text.toString(), float(numbers[0]), numbers[1], numbers[2], numbers[3], numbers[4], {}};
    }
    return lines;
}

// ---- OCRError --------------------------------------------------------------

QString OCRError::errorDescription() const
{
    switch (kind) {
    case Kind::recognitionFailed:
        return QStringLiteral("Recognition failed: ") + underlying;
    case Kind::invalidImage:
        return QStringLiteral("Unable to process image. The image format may be corrupted.");
    case Kind::noTextFound:
        return QStringLiteral("No text or QR code was found in this image.");
    }
    return {};
}

// ---- OCRService ------------------------------------------------------------

void OCRService::setLanguage(const QString &settingCode)
{
    Recogniser &r = recogniser();
    QMutexLocker lock(&r.wantedMutex);
    r.wanted = settingCode;
}

bool OCRService::isLanguageInstalled(const QString &settingCode)
{
    if (settingCode == QStringLiteral("auto"))
        return hasData(QStringLiteral("eng"));
    const QString code = engineCode(QLocale(settingCode));
    return !code.isEmpty() && hasData(code);
}

QString OCRService::engineLanguages(const QString &settingCode)
{
    if (settingCode == QStringLiteral("auto") || !isLanguageInstalled(settingCode))
        return automaticLanguages();
    const QString code = engineCode(QLocale(settingCode));
    return code == QStringLiteral("eng") ? code : code + QStringLiteral("+eng");
}

void OCRService::extractText(const QImage &image, RecognitionLevel level, QObject *context, Completion completion)
{
    runOnWorker([image, level] { return recognize(image, level); }, context, std::move(completion));
}

void OCRService::extractText(const QByteArray &encodedImage, RecognitionLevel level, QObject *context,
                             Completion completion)
{
    runOnWorker(
        [encodedImage, level]() -> OCROutcome {
            const std::optional<QImage> image = decodeImage(encodedImage);
            if (!image)
                return OCRError{OCRError::Kind::invalidImage, {}};
            return recognize(*image, level);
        },
        context, std::move(completion));
}

OCROutcome OCRService::recognize(const QImage &image, RecognitionLevel level)
{
    if (image.isNull() || qint64(image.width()) * image.height() > maxImagePixels)
        return OCRError{OCRError::Kind::invalidImage, {}};
    const QImage grey = greyscale(image);
    if (grey.isNull())
        return OCRError{OCRError::Kind::invalidImage, {}};
    if (std::optional<OCRResult> codes = detectBarcode(grey))
        return *codes;
    return performOCR(grey, level);
}

void OCRService::analyze(const QByteArray &encodedImage, RecognitionLevel level, QObject *context,
                         Cancellation cancel, Completion completion)
{
    runOnWorker(
        [encodedImage, level]() -> OCROutcome {
            const std::optional<QImage> image = decodeImage(encodedImage);
            if (!image)
                return OCRError{OCRError::Kind::invalidImage, {}};
            return analyzeImage(*image, level);
        },
        context, std::move(completion), cancel);
}

OCROutcome OCRService::analyzeImage(const QImage &image, RecognitionLevel level)
{
    if (image.isNull() || qint64(image.width()) * image.height() > maxImagePixels)
        return OCRError{OCRError::Kind::invalidImage, {}};
    const QImage grey = greyscale(image);
    if (grey.isNull())
        return OCRError{OCRError::Kind::invalidImage, {}};
    std::optional<OCRResult> codes = detectBarcode(grey);
    OCROutcome text = performOCR(grey, level);
    if (!codes)
        return text;
    // The codes lead; the text around them comes along as lines, without what
    // the recogniser made of the codes' own modules.
    if (!text.succeeded())
        return *codes;
    const auto insideCode = [&](double x, double y) {
        return std::any_of(codes->codes.cbegin(), codes->codes.cend(), [&](const OCRCode &code) {
            return x >= code.x && x <= code.x + code.width && y >= code.y && y <= code.y + code.height;
        });
    };
    for (OCRLine line : text.result().lines) {
        QList<OCRWord> kept;
        for (const OCRWord &word : std::as_const(line.words))
            if (!insideCode(word.x + word.width / 2, word.y + word.height / 2))
                kept << word;
        if (kept.isEmpty())
            continue;
        if (kept.size() != line.words.size()) {
            QStringList texts;
            double left = 1, bottom = 1, right = 0, top = 0;
            for (const OCRWord &word : std::as_const(kept)) {
                texts << word.text;
                left = qMin(left, word.x);
                bottom = qMin(bottom, word.y);
                right = qMax(right, word.x + word.width);
                top = qMax(top, word.y + word.height);
            }
            line.text = texts.join(u' ');
            line.x = left;
            line.y = bottom;
            line.width = right - left;
            line.height = top - bottom;
        }
        line.words = kept;
        codes->lines << line;
    }
    return *codes;
}

std::optional<QImage> OCRService::decodeImage(const QByteArray &bytes)
{
    QByteArray data = bytes;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    if (size.isValid() && qint64(size.width()) * size.height() > maxImagePixels)
        return std::nullopt;
    QImage image = reader.read();
    if (image.isNull() || qint64(image.width()) * image.height() > maxImagePixels)
        return std::nullopt;
    return image;
}

std::optional<OCRResult> OCRService::detectBarcode(const QImage &image)
{
    const QImage grey = image.format() == QImage::Format_Grayscale8 ? image : greyscale(image);
    if (grey.isNull())
        return std::nullopt;
    const ZXing::ImageView view(grey.constBits(), grey.width(), grey.height(), ZXing::ImageFormat::Lum,
                                int(grey.bytesPerLine()));
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::Any);
    hints.setTryHarder(true);
    hints.setTryRotate(true);

    QStringList payloads;
    std::optional<int> firstFormat;
    QString firstPayload;
    QList<OCRCode> codes;
    for (const ZXing::Result &code : ZXing::ReadBarcodes(view, hints)) {
        // Codes without a text payload (binary content) are passed over.
        if (!code.isValid() || code.contentType() == ZXing::ContentType::Binary)
            continue;
        const QString payload = QString::fromStdString(code.text());
        if (payload.isEmpty())
            continue;
        if (!firstFormat) {
            firstFormat = int(code.format());
            firstPayload = payload;
        }
        payloads << payload;
        int left = grey.width(), top = grey.height(), right = 0, bottom = 0;
        for (const ZXing::PointI &corner : code.position()) {
            left = qMin(left, corner.x);
            top = qMin(top, corner.y);
            right = qMax(right, corner.x);
            bottom = qMax(bottom, corner.y);
        }
        // Linear codes report a line through the bars; give them some height.
        if (bottom - top < 4) {
            top = qMax(0, top - 2);
            bottom = qMin(grey.height(), bottom + 2);
        }
        const NormalisedBox box = normalised(qMax(0, left), qMax(0, top), qMin(grey.width(), right + 1),
                                             qMin(grey.height(), bottom + 1), grey.width(), grey.height());
        codes << OCRCode{payload, barcodeTypeName(int(code.format()), payload), box.x, box.y, box.width, box.height};
    }
    if (payloads.isEmpty())
        return std::nullopt;

    OCRResult result;
    result.text = payloads.join(QStringLiteral("\n\n"));
    result.confidence = 1.0f;  // ZXing reports only codes it decoded in full
    if (*firstFormat == int(ZXing::BarcodeFormat::QRCode)) {
        result.type = OCRResult::ContentType::qrCode;
    } else {
        result.type = OCRResult::ContentType::barcode;
        result.barcodeName = barcodeTypeName(firstFormat, firstPayload);
    }
    result.codes = codes;
    deriveFacts(result);
    return result;
}

OCROutcome OCRService::performOCR(const QImage &image, RecognitionLevel level)
{
    QImage grey = image.format() == QImage::Format_Grayscale8 ? image : greyscale(image);
    if (grey.isNull())
        return OCRError{OCRError::Kind::invalidImage, {}};
    int scale = 1;
    if (level == RecognitionLevel::accurate && qMax(grey.width(), grey.height()) <= 2000) {
        // Screen text is small for Tesseract: read it at twice the size.
        scale = 2;
        grey = grey.scaled(grey.size() * 2, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                   .convertToFormat(QImage::Format_Grayscale8);
    }

    // The engine reads dark text on light: a light-on-dark picture is turned
    // over first; lines of the other polarity in it are tried both ways.
    if (lightOnDark(grey))
        grey.invertPixels();

    Recogniser &r = recogniser();
    QMutexLocker lock(&r.mutex);
    // Once the engine has ended with the application, none starts again.
    if (stopping())
        return OCRError{OCRError::Kind::recognitionFailed, QStringLiteral("Text recognition has stopped.")};
    void *engine = r.started();
    if (!engine)
        return OCRError{OCRError::Kind::recognitionFailed, r.failure};

    TextEngine::Image page{grey.constBits(), grey.width(), grey.height(), int(grey.bytesPerLine()), 96 * scale,
                           true};
    QList<TextEngine::Line> found;
    if (!r.module.recognize(engine, page, [] { return recognitionStopped(); }, &found))
        return OCRError{OCRError::Kind::recognitionFailed, QStringLiteral("The image could not be analysed.")};

    const double width = grey.width();
    const double height = grey.height();
    QList<OCRLine> lines;
    QString fullText;
    for (const TextEngine::Line &engineLine : std::as_const(found)) {
        const QString text = Text::trimmed(engineLine.text);
        if (text.isEmpty() || engineLine.confidence < minimumConfidence)
            continue;
        OCRLine line;
        line.text = text;
        line.confidence = engineLine.confidence;
        const NormalisedBox box =
            normalised(engineLine.left, engineLine.top, engineLine.right, engineLine.bottom, width, height);
        line.x = box.x;
        line.y = box.y;
        line.width = box.width;
        line.height = box.height;
        for (const TextEngine::Word &engineWord : engineLine.words) {
            const QString wordText = Text::trimmed(engineWord.text);
            if (wordText.isEmpty())
                continue;
            const NormalisedBox w =
                normalised(engineWord.left, engineWord.top, engineWord.right, engineWord.bottom, width, height);
            line.words << OCRWord{wordText, engineWord.confidence, w.x, w.y, w.width, w.height};
        }
        lines << line;
        fullText += text + u'\n';
    }

    OCRResult result;
    result.text = Text::trimmed(fullText);
    if (lines.isEmpty() || result.text.isEmpty() || !holdsWriting(lines))
        return OCRError{OCRError::Kind::noTextFound, {}};
    float sum = 0;
    for (const OCRLine &line : lines)
        sum += line.confidence;
    result.confidence = sum / float(lines.size());
    result.type = OCRResult::ContentType::ocrText;
    result.lines = lines;
    deriveFacts(result);
    return result;
}

bool OCRService::isConfident(const OCRResult &result)
{
    return result.type != OCRResult::ContentType::ocrText || result.confidence >= minimumConfidence;
}

QString OCRService::barcodeTypeName(std::optional<int> zxingFormat, QStringView payload)
{
    if (!zxingFormat)
        return QStringLiteral("Barcode");
    if (*zxingFormat == int(ZXing::BarcodeFormat::ITF))
        return payload.size() == 14 ? QStringLiteral("ITF14") : QStringLiteral("I2of5");
    for (const NamedFormat &entry : barcodeNames) {
        if (int(entry.format) == *zxingFormat)
            return QString::fromLatin1(entry.name);
    }
    return QStringLiteral("Barcode");
}

QStringList OCRService::extractColors(QStringView text)
{
    // With "#": three, six or eight digits. Without it only six or eight
    // digits that start a word: "def" or the "711" of "4711" are no colour.
    const auto pattern = Regex::cached(QStringLiteral(
        "#([A-Fa-f0-9]{8}|[A-Fa-f0-9]{6}|[A-Fa-f0-9]{3})\\b|(?<![\\w#])([A-Fa-f0-9]{8}|[A-Fa-f0-9]{6})\\b"));
    const auto whole = Regex::cached(QStringLiteral("^#([A-Fa-f0-9]{3}|[A-Fa-f0-9]{6}|[A-Fa-f0-9]{8})$"));
    if (!pattern || !whole)
        return {};
    QStringList colors;
    for (const Regex::Match &match : pattern->allMatches(text)) {
        QString code = match.captured(text);
        if (!code.startsWith(u'#'))
            code.prepend(u'#');
        if (!whole->hasMatch(code))
            continue;
        code = code.toUpper();
        if (!colors.contains(code))
            colors << code;
    }
    return colors;
}

QList<QUrl> OCRService::extractURLs(QStringView text)
{
    // Every run of non-space characters, without the punctuation that
    // surrounds an address in prose, that is one web address.
    QList<QUrl> urls;
    qsizetype i = 0;
    while (i < text.size()) {
        while (i < text.size() && Text::isWhitespaceOrNewline(text[i].unicode()))
            ++i;
        qsizetype end = i;
        while (end < text.size() && !Text::isWhitespaceOrNewline(text[end].unicode()))
            ++end;
        const QStringView token = RecognisedData::withoutSurroundingPunctuation(text.mid(i, end - i));
        i = end;
        if (token.isEmpty() || !WebLink::isWebLink(token))
            continue;
        const QUrl url(token.toString(), QUrl::StrictMode);
        if (url.isValid())
            urls << url;
    }
    return urls;
}

std::optional<QString> OCRService::detectCodeLanguage(QStringView text)
{
    const QString t = Text::trimmed(text);
    if (Text::characterCount(t) < 20)
        return std::nullopt;
    const QString lower = t.toLower();
    // Fixed order: the first of equal scores wins.
    struct KeywordList {
        QString language;
        QStringList keywords;
    };
    static const KeywordList lists[] = {
        {"JavaScript", {"function", "const ", "let ", "var ", "return", "=>", "console.log", "async", "await",
                        "class ", "import "}},
        {"TypeScript", {"interface ", "type ", "enum ", ": string", ": number", ": boolean", "implements", "<"}},
        {"Python", {"def ", "import ", "from ", "class ", "self", "print(", "__init__", "elif", "None", "True",
                    "False"}},
        {"Swift", {"func ", "var ", "let ", "import ", "struct ", "class ", "enum ", "@", "guard ", "protocol ",
                   "extension "}},
        {"Go", {"package ", "func ", "import ", "type ", "interface", "struct", "defer", ":=", "goroutine", "chan "}},
        {"Rust", {"fn ", "let ", "mut ", "impl ", "trait ", "pub ", "use ", "match ", "::", "&self"}},
        {"Java", {"public class", "private ", "protected ", "void ", "static ", "extends", "implements", "package ",
                  "new "}},
        {"C++", {"#include", "namespace", "template", "class ", "std::", "cout", "cin", "vector<"}},
        {"C", {"#include", "stdio.h", "stdlib.h", "printf", "malloc", "free", "int main"}},
        {"PHP", {"<?php", "$_GET", "$_POST", "function ", "echo ", "->", "namespace "}},
        {"Ruby", {"def ", "end", "class ", "module ", "require ", "puts ", "@", ".each"}},
        {"Kotlin", {"fun ", "val ", "var ", "class ", "object ", "companion", "data class", "when "}},
        {"C#", {"using ", "namespace ", "public class", "private ", "void ", "async Task", "var "}},
    };
    int javaScript = 0;
    int best = -1;
    const QString *winner = nullptr;
    for (const KeywordList &list : lists) {
        int score = CodeDetector::countKeywords(lower, list.keywords);
        if (list.language == QLatin1String("JavaScript"))
            javaScript = score;
        else if (list.language == QLatin1String("TypeScript"))
            score = javaScript + 2 * score;
        if (score > best) {
            best = score;
            winner = &list.language;
        }
    }
    if (best > 2)
        return *winner;
    return std::nullopt;
}
