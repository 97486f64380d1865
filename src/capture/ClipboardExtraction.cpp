// Reading the clipboard into a new clip: the richest type first (files, PNG,
// TIFF, RTF, HTML, then the string, which is a link, a colour or plain text;
// a picture offered beside text comes after the text).
#include "ClipboardMonitor.h"

#include "platform/base/Dates.h"
#include "platform/base/Diagnostics.h"
#include "HtmlText.h"
#include "ImageResolution.h"
#include "platform/ImageMemory.h"
#include "platform/Pasteboard.h"
#include "platform/base/Regex.h"
#include "platform/base/RegularFile.h"
#include "store/RtfReader.h"
#include "platform/base/Text.h"
#include "platform/base/UserDefaults.h"
#include "analysis/WebLink.h"

#include <QBuffer>
#include <QFileInfo>
#include <QDeadlineTimer>
#include <QImageReader>
#include <QMutex>
#include <QSet>
#include <QStringDecoder>
#include <QThreadPool>
#include <QUrl>
#include <QWaitCondition>

#include <algorithm>

namespace {

constexpr int kPreviewLength = 200;

// A \u escape may name half of a surrogate pair with no other half: such a
// unit becomes U+FFFD, as a broken UTF-8 sequence does, so the text stays
// storable.
QString withoutLoneSurrogates(QString text)
{
    if (QStringView(text).isValidUtf16())
        return text;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1].unicode()))
            ++i;
        else if (QChar::isSurrogate(c))
            text[i] = QChar::ReplacementCharacter;
    }
    return text;
}

constexpr int kColorCandidateLength = 9;
constexpr int kFileReadTimeoutMs = 2000;
// A clock set back by more than this is followed, not held back to the last copy.
constexpr qint64 kClockSetBackMs = 1000;
// Larger RTF documents are read on the worker thread.
constexpr qsizetype kRichTextReadInPlaceBytes = 64 * 1024;
// Of a document kept as the start of its text, the text read past what is
// kept: the cut looks at the characters after it.
constexpr qsizetype kTextReadPastTheCut = 64;

const QSet<QString> &imageExtensions()
{
    static const QSet<QString> extensions = {
        QStringLiteral("png"),  QStringLiteral("jpg"),  QStringLiteral("jpeg"), QStringLiteral("gif"),
        QStringLiteral("bmp"),  QStringLiteral("tiff"), QStringLiteral("tif"),  QStringLiteral("heic"),
        QStringLiteral("heif"), QStringLiteral("webp"), QStringLiteral("svg")};
    return extensions;
}

// Three, six or eight hexadecimal digits, with or without one "#".
std::shared_ptr<const Regex> hexColorRegex()
{
    return Regex::cached(QStringLiteral("^#?([A-Fa-f0-9]{3}|[A-Fa-f0-9]{6}|[A-Fa-f0-9]{8})$"));
}

QString previewOf(QStringView text) { return Text::trimmed(Text::characterPrefix(text, kPreviewLength)); }

// LibreOffice ends the HTML it offers with a NUL, as C strings end: no part of
// the document (drawn as a box, and sent on with it).
QString withoutTrailingNuls(QString html)
{
    while (html.endsWith(QChar(0)))
        html.chop(1);
    return html;
}

// The local files on offer: the URI list, else the GNOME list of copied files.
QStringList copiedFilePaths(const std::optional<QByteArray> &uriList, const std::optional<QByteArray> &gnomeList)
{
    if (uriList)
        if (QStringList paths = Pasteboard::localPaths(Pasteboard::uriList(*uriList)); !paths.isEmpty())
            return paths;
    if (gnomeList)
        return Pasteboard::localPaths(Pasteboard::copiedFiles(*gnomeList));
    return {};
}

// The last path component, also of a folder given with a trailing slash.
QString lastPathComponent(QString path)
{
    while (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    return QFileInfo(path).fileName();
}

QString pathExtension(const QString &path) { return QFileInfo(lastPathComponent(path)).suffix(); }

// Decodes within Qt's image allocation limit. An image over the limit is
// dropped like bytes that are no image, and `why` says so.
QImage decodeImage(QImageReader &reader, const QString &what, QString *why)
{
    const QSize size = reader.size();  // from the header, before decoding
    const QImage image = ImageMemory::read(reader);
    if (!image.isNull())
        return image;
    const qint64 limitMB = QImageReader::allocationLimit();
    if (size.isValid() && limitMB > 0 && qint64(size.width()) * size.height() * 4 > limitMB * 1024 * 1024)
        *why = QStringLiteral("⚠️ Skipping %1: %2×%3 pixels is over the image decode limit of %4 MB")
                   .arg(what)
                   .arg(size.width())
                   .arg(size.height())
                   .arg(limitMB);
    return image;
}

// Whether the bytes begin like an image that can be read (the header only).
bool looksLikeImage(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return QImageReader(&buffer).canRead();
}

QImage decodeImage(const QByteArray &bytes, const QString &what, QString *why)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    return decodeImage(reader, what, why);
}

// An image file named on the clipboard: the image, or the line that says why not.
struct FileImage {
    QImage image;
    QString why;
};

// Only a regular file within the read limit is opened (a FIFO would wait for
// a writer for good), and it is read and decoded on a thread of its own; the
// image work waits for it a bounded time, so that later copies are not held up
// for long by a file that never comes.
FileImage loadImageFile(const QString &path, const QString &name)
{
    struct State {
        QMutex mutex;
        QWaitCondition done;
        std::optional<FileImage> result;
    };
    auto state = std::make_shared<State>();
    QThreadPool::globalInstance()->start([state, path, name] {
        FileImage loaded;
        QString error;
        if (const std::optional<QByteArray> bytes = RegularFile::read(path, Pasteboard::maxReadBytes, &error))
            loaded.image = decodeImage(*bytes, QStringLiteral("the image file ") + name, &loaded.why);
        else
            loaded.why = QStringLiteral("⚠️ Not reading the image file %1: %2").arg(name, error);
        QMutexLocker lock(&state->mutex);
        state->result = std::move(loaded);
        state->done.wakeAll();
    });
    QMutexLocker lock(&state->mutex);
    const QDeadlineTimer deadline(kFileReadTimeoutMs);
    while (!state->result && !deadline.hasExpired())
        state->done.wait(&state->mutex, deadline);
    if (!state->result)
        return {{}, QStringLiteral("⚠️ Gave up reading the image file %1 after %2 s").arg(name).arg(kFileReadTimeoutMs / 1000)};
    return std::move(*state->result);
}

std::optional<QByteArray> offered(const QList<Pasteboard::Entry> &clipboard, const QString &mimeType)
{
    for (const Pasteboard::Entry &entry : clipboard)
        if (entry.first == mimeType)
            return entry.second;
    return std::nullopt;
}

// The copy's string (UTF-8 text, else plain text), read only as far as a clip
// can keep it: `fullSize` is the size its owner announced, -1 when read whole.
std::optional<QString> copiedText(const QList<Pasteboard::Entry> &clipboard, const QHash<QString, qint64> &fullSizes,
                                  qint64 *fullSize)
{
    std::optional<QString> text;
    if (const auto utf8 = offered(clipboard, PasteboardType::utf8String)) {
        *fullSize = fullSizes.value(PasteboardType::utf8String, -1);
        text = Text::fromUtf8(*fullSize >= 0 ? Text::withoutCutUtf8End(*utf8) : *utf8);
    } else if (const auto plain = offered(clipboard, PasteboardType::string)) {
        *fullSize = fullSizes.value(PasteboardType::string, -1);
        text = Text::decodeUtf8(*fullSize >= 0 ? Text::withoutCutUtf8End(*plain) : *plain)
                   .value_or(QString::fromLatin1(*plain));
    }
    if (text && text->isEmpty())
        text.reset();
    return text;
}

} // namespace

ClipboardItemPtr ClipboardMonitor::extractClipboardData()
{
    Capture capture = beginCapture(m_pasteboard.changeCount());
    while (capture.work)
        complete(capture, prepare(*capture.work));
    return capture.clip;
}

ClipboardMonitor::Capture ClipboardMonitor::beginCapture(qint64 change)
{
    Capture capture;
    capture.serial = ++m_nextSerial;
    capture.change = change;
    capture.disableImageCopy = UserDefaults::standard().boolValue(QStringLiteral("disableImageCopy"));

    // What every new clip gets: the time and the application in front.
    // Each copy's time is later than the one before it, also within one
    // millisecond of the clock: the list orders clips by it, and a repeat of
    // an older clip must go above the clip copied just before it.
    ClipboardItem::Values &base = capture.base;
    base.timestamp = Clock::now();
    if (m_lastCopyTime.isValid() && base.timestamp <= m_lastCopyTime
        && base.timestamp.msecsTo(m_lastCopyTime) < kClockSetBackMs)
        base.timestamp = m_lastCopyTime.addMSecs(1);
    m_lastCopyTime = base.timestamp;
    const CopySource source = copySource(change);
    if (const std::optional<SourceApp> &app = source.app) {
        Diagnostics::print(QStringLiteral("📋 Captured from: ") + app->name);
        Diagnostics::print(QStringLiteral("   Application id: ") + app->bundleID);
        Diagnostics::print(QStringLiteral("   Has icon object: ") + (app->icon.isNull() ? u"false" : u"true"));
        base.sourceAppName = app->name;
        base.sourceAppBundleID = app->bundleID;
        base.sourceAppIcon = app->iconData();
        Diagnostics::print(QStringLiteral("   Icon data size: ")
                           + QString::number(base.sourceAppIcon ? base.sourceAppIcon->size() : 0) + QStringLiteral(" bytes"));
    } else {
        Diagnostics::print(QStringLiteral("⚠️ No source application: no active window names its program"));
    }

    // The bytes are already in memory; keeping them lets a later step run
    // after an image turned out to be none.
    for (const QString &type : m_pasteboard.types()) {
        if (const std::optional<QByteArray> bytes = m_pasteboard.data(type))
            capture.clipboard.append({type, *bytes});
        if (const std::optional<qint64> fullSize = m_pasteboard.fullSize(type))
            capture.fullSizes.insert(type, *fullSize);
    }
    capture.sourceURL = currentSourceURL();
    capture.pictureAfterText = isTextBesidePicture(capture);
    if (capture.pictureAfterText)
        capture.order = {Step::file, Step::richText, Step::string, Step::png, Step::tiff};
    extract(capture, 0);
    return capture;
}

// A picture offered beside text is how the text looks (a spreadsheet offers
// its cells as a picture too, before them): the text is what was copied, and
// the picture is kept only when the text shows nothing (a browser's Copy
// Image offers the picture with web formatting that is the picture alone).
bool ClipboardMonitor::isTextBesidePicture(const Capture &capture)
{
    const auto has = [&](const QString &mimeType) { return offered(capture.clipboard, mimeType).has_value(); };
    if (!has(PasteboardType::png) && !has(PasteboardType::tiff))
        return false;
    if (has(PasteboardType::rtf) || has(PasteboardType::applicationRtf) || has(PasteboardType::html))
        return true;
    qint64 fullSize = -1;
    const std::optional<QString> text = copiedText(capture.clipboard, capture.fullSizes, &fullSize);
    if (!text)
        return false;
    // Markup of the picture alone names it; it shows no text.
    const QString shown = Text::trimmed(*text);
    const bool pictureTag = shown.startsWith(u"<img", Qt::CaseInsensitive) && shown.endsWith(u'>')
                            && shown.count(u'<') == 1;
    return !shown.isEmpty() && !pictureTag;
}

void ClipboardMonitor::extract(Capture &capture, qsizetype from)
{
    capture.work.reset();
    capture.clip.reset();
    for (qsizetype at = from; at < capture.order.size();) {
        capture.at = at;
        capture.step = capture.order.at(at);
        const StepEnd end = extractStep(capture);
        if (end == StepEnd::done)
            return;
        at = nextStep(capture, end);
    }
}

// The step after the current one; after a text that shows nothing, the first
// step that is no text (a picture set aside for it), if any.
qsizetype ClipboardMonitor::nextStep(const Capture &capture, StepEnd end)
{
    const auto isText = [](Step step) { return step == Step::richText || step == Step::string; };
    qsizetype next = capture.at + 1;
    if (end == StepEnd::noText)
        while (next < capture.order.size() && isText(capture.order.at(next)))
            ++next;
    return next;
}

ClipboardMonitor::StepEnd ClipboardMonitor::extractStep(Capture &capture)
{
    switch (capture.step) {
    case Step::file:
        if (const QStringList paths = copiedFilePaths(offered(capture.clipboard, PasteboardType::fileURL),
                                                      offered(capture.clipboard, PasteboardType::gnomeCopiedFiles));
            paths.size() == 1) {
            extractFile(capture, paths.first());
            return StepEnd::done;
        } else if (paths.size() > 1) {
            extractFiles(capture, paths);
            return StepEnd::done;
        }
        return StepEnd::next;
    case Step::png:
        return extractImage(capture, PasteboardType::png) ? StepEnd::done : StepEnd::next;
    case Step::tiff:
        return extractImage(capture, PasteboardType::tiff) ? StepEnd::done : StepEnd::next;
    case Step::richText:
        return extractRichText(capture);
    case Step::string: {
        qint64 fullSize = -1;
        if (const std::optional<QString> text = copiedText(capture.clipboard, capture.fullSizes, &fullSize)) {
            capture.clip = extractString(*text, capture.base, fullSize);
            return StepEnd::done;
        }
        return StepEnd::next;
    }
    }
    return StepEnd::next;
}

// RTF (with the web formatting its owner offered too), else HTML; a large
// document is left to the worker.
ClipboardMonitor::StepEnd ClipboardMonitor::extractRichText(Capture &capture)
{
    // Web formatting kept with the RTF, as its owner offered it (browsers
    // read it, not RTF); too large a one is left out.
    const std::optional<QByteArray> html = offered(capture.clipboard, PasteboardType::html);
    for (const QString &mime : {PasteboardType::rtf, PasteboardType::applicationRtf}) {
        if (const auto rtf = offered(capture.clipboard, mime)) {
            const std::optional<QByteArray> formatting =
                html && html->size() <= maxTextContentSize ? html : std::nullopt;
            if (rtf->size() > kRichTextReadInPlaceBytes) {
                capture.work = Work{*rtf, {}, QStringLiteral("an RTF document"), capture.base, DocumentFormat::rtf,
                                    formatting};
                return StepEnd::done;
            }
            if (auto values = richTextValues(*rtf, capture.base, formatting)) {
                capture.clip = std::make_shared<ClipboardItem>(*values);
                return StepEnd::done;
            }
            return StepEnd::noText;
        }
    }
    if (!html)
        return StepEnd::next;
    qint64 fullSize = -1;
    const std::optional<QString> text = copiedText(capture.clipboard, capture.fullSizes, &fullSize);
    if (html->size() > maxTextContentSize && text) {
        // Kept as plain text, which its owner offered too: the document
        // itself is never read.
        capture.clip = std::make_shared<ClipboardItem>(richOrPlainValues(*html, *text, capture.base, QStringLiteral("HTML")));
        return StepEnd::done;
    }
    if (html->size() > kRichTextReadInPlaceBytes) {
        capture.work = Work{*html, {}, QStringLiteral("an HTML document"), capture.base, DocumentFormat::html, {}};
        return StepEnd::done;
    }
    if (auto values = htmlValues(*html, capture.base)) {
        capture.clip = std::make_shared<ClipboardItem>(*values);
        return StepEnd::done;
    }
    return htmlShowsNothing(capture);
}

// HTML that shows no text leaves the copy to its string; beside a picture, to
// the picture (the string names it at most).
ClipboardMonitor::StepEnd ClipboardMonitor::htmlShowsNothing(const Capture &capture)
{
    return capture.pictureAfterText ? StepEnd::noText : StepEnd::next;
}

// A file ends the extraction: with a clip, an image to re-encode, or nothing.
void ClipboardMonitor::extractFile(Capture &capture, const QString &path)
{
    capture.step = Step::file;
    const QString name = lastPathComponent(path);
    const QString extension = pathExtension(path);
    ClipboardItem::Values v = capture.base;
    v.preview = name;
    v.sourceFileName = name;
    v.sourceFilePath = path;

    if (imageExtensions().contains(extension.toLower())) {
        if (capture.disableImageCopy) {
            Diagnostics::print(QStringLiteral("Image copying is disabled, skipping image file"));
            return;
        }
        // Read and re-encoded off the main thread (see complete).
        v.type = ClipboardType::image;
        v.fileExtension = extension;
        capture.image = v;
        capture.work = Work{{}, path, name, {}, DocumentFormat::rtf, {}};
        return;
    }

    v.type = ClipboardType::file;
    v.content = path.toUtf8();
    v.fileExtension = extension.toUpper();
    const QFileInfo info(path);
    v.size = info.exists() ? info.size() : 0;
    capture.clip = std::make_shared<ClipboardItem>(v);
}

// Several files are one clip: the first file names it, and its content lists
// every path, one a line (so a path holding a line break cannot be listed).
void ClipboardMonitor::extractFiles(Capture &capture, const QStringList &paths)
{
    capture.step = Step::file;
    QStringList listed;
    QStringList names;
    qint64 size = 0;
    for (const QString &path : paths) {
        if (path.contains(u'\n') || path.contains(u'\r')) {
            Diagnostics::print(QStringLiteral("⚠️ Not keeping a copied file whose name holds a line break: ")
                               + lastPathComponent(path).simplified());
            continue;
        }
        listed.append(path);
        names.append(lastPathComponent(path));
        const QFileInfo info(path);
        size += info.exists() ? info.size() : 0;
    }
    if (listed.size() < 2) {
        if (!listed.isEmpty())
            extractFile(capture, listed.first());
        return;
    }
    ClipboardItem::Values v = capture.base;
    v.type = ClipboardType::file;
    v.content = listed.join(u'\n').toUtf8();
    v.preview = previewOf(names.join(QStringLiteral(", ")));
    v.sourceFileName = names.first();
    v.sourceFilePath = listed.first();
    v.fileExtension = pathExtension(listed.first()).toUpper();
    v.size = size;
    capture.clip = std::make_shared<ClipboardItem>(v);
}

// True when the image ends the extraction. Only its header is read here: the
// whole picture is decoded and re-encoded off the main thread.
bool ClipboardMonitor::extractImage(Capture &capture, const QString &mimeType)
{
    const std::optional<QByteArray> bytes = offered(capture.clipboard, mimeType);
    if (!bytes || !looksLikeImage(*bytes))
        return false;
    capture.step = mimeType == PasteboardType::png ? Step::png : Step::tiff;
    if (capture.disableImageCopy) {
        Diagnostics::print(mimeType == PasteboardType::png ? QStringLiteral("Image copying is disabled, skipping PNG image")
                                                           : QStringLiteral("Image copying is disabled, skipping TIFF image"));
        return true;
    }
    ClipboardItem::Values v = capture.base;
    v.type = ClipboardType::image;
    capture.image = v;
    capture.work = Work{*bytes, {},
                        capture.step == Step::png ? QStringLiteral("a PNG image") : QStringLiteral("a TIFF image"),
                        {}, DocumentFormat::rtf, {}};
    return true;
}

ClipboardMonitor::PreparedWork ClipboardMonitor::prepare(const Work &work)
{
    PreparedWork prepared;
    if (work.document) {
        prepared.document = work.format == DocumentFormat::rtf ? richTextValues(work.bytes, *work.document, work.html)
                                                               : htmlValues(work.bytes, *work.document);
        return prepared;
    }
    if (work.path.isEmpty()) {
        prepared.image = decodeImage(work.bytes, work.what, &prepared.why);
    } else {
        FileImage loaded = loadImageFile(work.path, work.what);
        prepared.image = std::move(loaded.image);
        prepared.why = std::move(loaded.why);
    }
    if (prepared.image.isNull())
        return prepared;
    const bool offeredAsPng = work.path.isEmpty() && work.bytes.startsWith("\x89PNG\r\n\x1a\n");
    prepared.compressed =
        PersistenceService::compressImage(prepared.image, imageByteBudget, offeredAsPng ? work.bytes.size() : -1);
    if (work.path.isEmpty())
        prepared.points = ImageResolution::pointSize(prepared.image.size(), ImageResolution::declaredDotsPerInch(work.bytes));
    return prepared;
}

void ClipboardMonitor::complete(Capture &capture, const PreparedWork &prepared)
{
    if (capture.work && capture.work->document) {
        const DocumentFormat format = capture.work->format;
        capture.work.reset();
        if (prepared.document) {
            capture.clip = std::make_shared<ClipboardItem>(*prepared.document);
            return;
        }
        extract(capture, nextStep(capture, format == DocumentFormat::html ? htmlShowsNothing(capture) : StepEnd::noText));
        return;
    }
    const bool fromFile = capture.step == Step::file;
    if (!prepared.why.isEmpty())
        Diagnostics::print(prepared.why);
    if (prepared.image.isNull()) {
        // No image after all: the next types on offer are tried.
        extract(capture, nextStep(capture, StepEnd::next));
        return;
    }
    capture.work.reset();
    if (!prepared.compressed) {
        if (fromFile)
            Diagnostics::print(QStringLiteral("Failed to compress image"));
        return;
    }
    ClipboardItem::Values v = capture.image;
    v.content = *prepared.compressed;
    v.size = prepared.compressed->size();
    if (!fromFile)
        v.preview = QStringLiteral("Image (") + QString::number(prepared.points.width()) + QChar(0x00D7)
                    + QString::number(prepared.points.height()) + u')';
    capture.clip = std::make_shared<ClipboardItem>(v);
    m_pendingTasks.insert(capture.clip.get(), {prepared.image, {}});
}

// A rich document as a rich-text clip; one over the limit, which cut anywhere
// no program could read, is kept as its plain text, cut at a character boundary.
ClipboardItem::Values ClipboardMonitor::richOrPlainValues(const QByteArray &document, const QString &plain,
                                                         const ClipboardItem::Values &base, const QString &format)
{
    ClipboardItem::Values v = base;
    v.preview = previewOf(plain);
    if (document.size() <= maxTextContentSize) {
        v.type = ClipboardType::richText;
        v.content = document;
        v.size = document.size();
        return v;
    }
    Diagnostics::print(QStringLiteral("⚠️ ") + format + QStringLiteral(" content size (")
                       + QString::number(document.size()) + QStringLiteral(" bytes) exceeds limit. Truncating..."));
    const TruncatedText kept = truncateContentIfNeeded(plain);
    v.type = ClipboardType::plainText;
    v.content = kept.data;
    v.size = kept.data.size();
    v.isTruncated = true;
    v.originalSize = document.size();
    return v;
}

std::optional<ClipboardItem::Values> ClipboardMonitor::richTextValues(const QByteArray &rtf,
                                                                    const ClipboardItem::Values &base,
                                                                    const std::optional<QByteArray> &html)
{
    // A document over the limit is kept as the start of its text: only that
    // much of it is read.
    const qsizetype textLimit = rtf.size() > maxTextContentSize ? maxTextContentSize + kTextReadPastTheCut : -1;
    const QString plain = extractPlainTextFromRTF(rtf, textLimit);
    if (plain.isEmpty()) {
        Diagnostics::print(QStringLiteral("Warning: Failed to extract text from RTF or RTF is empty"));
        return std::nullopt;
    }
    ClipboardItem::Values v = richOrPlainValues(rtf, plain, base, QStringLiteral("RTF"));
    if (v.type == ClipboardType::richText && html && !html->isEmpty()) {
        // Kept as UTF-8, like HTML content: the bytes as offered when they are.
        const auto encoding = QStringConverter::encodingForHtml(*html).value_or(QStringConverter::Utf8);
        if (encoding == QStringConverter::Utf8 && Text::decodeUtf8(*html)) {
            QByteArray kept = *html;
            while (kept.endsWith('\0'))
                kept.chop(1);
            v.richTextHTML = kept;
        } else {
            QStringDecoder decoder(encoding);
            const QString decoded = decoder.decode(*html);
            if (!decoder.hasError())
                v.richTextHTML = withoutTrailingNuls(decoded).toUtf8();
        }
    }
    return v;
}

std::optional<ClipboardItem::Values> ClipboardMonitor::htmlValues(const QByteArray &bytes,
                                                                 const ClipboardItem::Values &base)
{
    if (bytes.size() > maxTextContentSize) {
        // Kept as its text, read without building the document: a page of
        // tens of megabytes would take gigabytes as one.
        const HtmlText::Result read = HtmlText::extract(bytes, maxTextContentSize);
        if (Text::trimmed(read.text).isEmpty())
            return std::nullopt;
        return richOrPlainValues(bytes, read.text, base, QStringLiteral("HTML"));
    }
    // Browsers send UTF-8; some programs UTF-16 with a byte order mark. Kept as UTF-8.
    QStringDecoder decoder(QStringConverter::encodingForHtml(bytes).value_or(QStringConverter::Utf8));
    const QString html = withoutTrailingNuls(decoder.decode(bytes));
    const QByteArray utf8 = html.toUtf8();
    const QString plain = ClipboardItem::contentAsString(ClipboardType::richText, utf8).value_or(QString());
    if (Text::trimmed(plain).isEmpty())
        return std::nullopt;
    return richOrPlainValues(utf8, plain, base, QStringLiteral("HTML"));
}

ClipboardItemPtr ClipboardMonitor::extractString(const QString &text, const ClipboardItem::Values &base,
                                                 qint64 fullSize)
{
    const TruncatedText limited = truncateContentIfNeeded(text, fullSize);
    const QString kept = limited.isTruncated ? Text::fromUtf8(limited.data) : text;
    ClipboardItem::Values v = base;
    v.content = limited.data;
    v.size = limited.data.size();
    v.isTruncated = limited.isTruncated;
    if (limited.isTruncated)
        v.originalSize = limited.originalSize;
    v.preview = previewOf(kept);

    // A web address is never a colour; both tests look at the preview.
    if (WebLink::isWebLink(v.preview)) {
        v.type = ClipboardType::link;
        const std::optional<QUrl> url = WebLink::url(v.preview);
        const QString address = url ? url->toString(QUrl::FullyEncoded) : v.preview;
        ClipboardItemPtr clip = std::make_shared<ClipboardItem>(v);
        m_pendingTasks.insert(clip.get(), {{}, address});
        return clip;
    }
    const QString candidate = Text::trimmed(Text::withoutByteOrderMark(v.preview));
    const auto regex = hexColorRegex();
    if (Text::characterCount(candidate) <= kColorCandidateLength && regex && regex->hasMatch(candidate)) {
        v.type = ClipboardType::color;
        v.preview = candidate;
        return std::make_shared<ClipboardItem>(v);
    }
    v.type = ClipboardType::plainText;
    return std::make_shared<ClipboardItem>(v);
}

ClipboardMonitor::TruncatedText ClipboardMonitor::truncateContentIfNeeded(const QString &text, qint64 fullSize)
{
    // UTF-8 without loss: a text with an unpaired surrogate gives no bytes.
    if (!QStringView(text).isValidUtf16())
        return {};
    const qint64 length = Text::utf8Length(text);
    const qint64 n = qMax(length, fullSize);
    if (n <= maxTextContentSize)
        return {text.toUtf8(), false, n};
    Diagnostics::print(QStringLiteral("⚠️ Content size (") + QString::number(n) + QStringLiteral(" bytes) exceeds limit (")
                       + QString::number(maxTextContentSize) + QStringLiteral(" bytes). Truncating..."));
    // The longest run of code points that fits, then back to the start of the
    // character it may have cut into; nothing past it is looked at.
    qsizetype end = 0;
    qint64 bytes = 0;
    while (end < text.size()) {
        const char16_t c = text[end].unicode();
        const bool pair = QChar::isHighSurrogate(c) && end + 1 < text.size();
        const int units = pair ? 2 : 1;
        const int width = c < 0x80 ? 1 : c < 0x800 ? 2 : pair ? 4 : 3;
        if (bytes + width > maxTextContentSize)
            break;
        bytes += width;
        end += units;
    }
    return {text.left(Text::characterStartAtOrBefore(text, end)).toUtf8(), true, n};
}

QString ClipboardMonitor::extractPlainTextFromRTF(const QByteArray &rtf, qsizetype textLimit)
{
    if (rtf.isEmpty()) {
        Diagnostics::print(QStringLiteral("RTF data is empty"));
        return {};
    }
    std::optional<RtfReader::Document> document = RtfReader::read(rtf, false, textLimit);
    if (!document) {
        Diagnostics::print(QStringLiteral("Failed to parse RTF data"));
        return {};
    }
    // Blank as far as it was read: the rest may still hold text.
    if (textLimit >= 0 && document->plainText.size() > textLimit && Text::trimmed(document->plainText).isEmpty())
        document = RtfReader::read(rtf);
    if (Text::trimmed(document->plainText).isEmpty()) {
        Diagnostics::print(QStringLiteral("RTF parsing succeeded but extracted text is empty"));
        return {};
    }
    return withoutLoneSurrogates(std::move(document->plainText));
}
