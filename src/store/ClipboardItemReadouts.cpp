// The derived read-outs of a clip: decoded text, rich text, image, prefixes,
// previews, formatted date and size, searchable text.
#include "ClipboardItem.h"

#include "platform/base/Dates.h"
#include "platform/base/LocalDays.h"
#include "Formatters.h"
#include "RtfReader.h"
#include "platform/base/Text.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QUrl>

namespace {

// An HTML document that never loads anything (images, style sheets) from
// outside: clip content must not reach the network or the file system.
class OfflineDocument final : public QTextDocument
{
protected:
    QVariant loadResource(int, const QUrl &) override { return QVariant(); }
};

// Length of the longest prefix of at most maxBytes bytes that is valid UTF-8.
qsizetype validUtf8PrefixLength(const QByteArray &bytes, qsizetype maxBytes)
{
    const qsizetype end = std::min(bytes.size(), maxBytes);
    const auto *p = reinterpret_cast<const uchar *>(bytes.constData());
    qsizetype i = 0;
    while (i < end) {
        const uchar c = p[i];
        qsizetype len = 0;
        char32_t min = 0;
        char32_t cp = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            len = 2, min = 0x80, cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            len = 3, min = 0x800, cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            len = 4, min = 0x10000, cp = c & 0x07;
        } else {
            return i;
        }
        if (i + len > end)
            return i;
        for (qsizetype k = 1; k < len; ++k) {
            if ((p[i + k] & 0xC0) != 0x80)
                return i;
            cp = (cp << 6) | (p[i + k] & 0x3F);
        }
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return i;
        i += len;
    }
    return i;
}

// A table's rows as lines of cells with tabs between them, as browsers and
// spreadsheets give a table as text (plain text puts each cell on a line).
// Each cell opens with a mark that the plain text shows as a line break, at
// the position before its first character; a table at the very start leaves
// one there before all text, which `leadingMark` tells.
void separateCellsByTabs(QTextFrame *frame, QString &text, bool &leadingMark)
{
    for (QTextFrame *child : frame->childFrames()) {
        if (auto *table = qobject_cast<QTextTable *>(child)) {
            for (int row = 0; row < table->rows(); ++row) {
                bool first = true;
                for (int column = 0; column < table->columns(); ++column) {
                    const QTextTableCell cell = table->cellAt(row, column);
                    if (cell.row() != row || cell.column() != column)
                        continue;  // spanned by a cell before it
                    const bool firstInRow = first;
                    first = false;
                    const int mark = cell.firstPosition() - 1;
                    if (mark < 0 || mark >= text.size() || text.at(mark) != u'\n')
                        continue;
                    if (!firstInRow)
                        text[mark] = u'\t';
                    else if (mark == 0)
                        leadingMark = true;
                }
            }
        }
        separateCellsByTabs(child, text, leadingMark);
    }
}

// The text of HTML content, read as a browser would show it.
std::optional<QString> htmlText(const QByteArray &content)
{
    const std::optional<QString> html = Text::decodeUtf8(content);
    if (!html)
        return std::nullopt;
    OfflineDocument document;
    document.setHtml(*html);
    QString text = document.toPlainText();
    bool leadingMark = false;
    separateCellsByTabs(document.rootFrame(), text, leadingMark);
    if (leadingMark)
        text.remove(0, 1);
    // Images and other objects are no text.
    return text.remove(QChar::ObjectReplacementCharacter);
}

QString withEllipsis(const QString &text, qsizetype limit)
{
    if (Text::characterCount(text) <= limit)
        return text;
    return Text::characterPrefix(text, limit) + QStringLiteral("...");
}

} // namespace

std::optional<QString> ClipboardItem::getContentAsString() const
{
    if (clipboardType() == ClipboardType::image)
        return std::nullopt;
    return contentAsString(clipboardType(), content());
}

std::optional<QString> ClipboardItem::contentAsString(ClipboardType type, const QByteArray &content)
{
    switch (type) {
    case ClipboardType::image:
        return std::nullopt;
    case ClipboardType::richText:
        if (auto doc = RtfReader::read(content))
            return doc->plainText;
        return htmlText(content);
    default:
        return Text::decodeUtf8(content);
    }
}

std::optional<QString> ClipboardItem::getPlainTextFromRTF() const
{
    if (clipboardType() != ClipboardType::richText)
        return std::nullopt;
    return contentAsString(ClipboardType::richText, content());
}

std::optional<QString> ClipboardItem::getRichTextAttributedString() const
{
    if (clipboardType() != ClipboardType::richText)
        return std::nullopt;
    // The owner's own web formatting shows what its RTF may not (table rules).
    const std::optional<QByteArray> offered = richTextHTML();
    const QByteArray bytes = offered ? *offered : content();
    if (!offered)
        if (auto doc = RtfReader::read(bytes, true))
            return doc->html;
    const auto text = Text::decodeUtf8(bytes);
    if (!text)
        return std::nullopt;
    OfflineDocument document;
    document.setHtml(*text);
    return document.toHtml();
}

std::optional<QByteArray> ClipboardItem::getRichTextHTML() const
{
    if (clipboardType() != ClipboardType::richText)
        return std::nullopt;
    if (std::optional<QByteArray> offered = richTextHTML(); offered && !offered->isEmpty())
        return offered;  // as its owner offered it
    const QByteArray bytes = content();
    if (auto doc = RtfReader::read(bytes, true))
        return QByteArrayLiteral("<meta charset=\"utf-8\">") + doc->html.toUtf8();
    if (bytes.isEmpty() || !Text::decodeUtf8(bytes))
        return std::nullopt;
    return bytes;
}

QStringList ClipboardItem::filePaths() const
{
    const std::optional<QString> path = sourceFilePath();
    if (clipboardType() != ClipboardType::file || !path || path->isEmpty())
        return {};
    // Several files: the first path, then one path a line.
    const QString listed = Text::fromUtf8(content());
    if (!listed.startsWith(*path + u'\n'))
        return {*path};
    QStringList paths{*path};
    for (QStringView line : QStringView(listed).mid(path->size() + 1).split(u'\n'))
        if (line.startsWith(u'/'))
            paths.append(line.toString());
    return paths;
}

std::optional<QString> ClipboardItem::getColorValue() const
{
    if (clipboardType() != ClipboardType::color)
        return std::nullopt;
    return Text::decodeUtf8(content());
}

QImage ClipboardItem::getContentAsImage() const
{
    if (clipboardType() != ClipboardType::image)
        return QImage();
    QByteArray bytes = content();
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    return reader.read();
}

std::optional<QString> ClipboardItem::utf8StringPrefix(qint64 maxBytes) const
{
    const ClipboardType t = clipboardType();
    if ((t != ClipboardType::plainText && t != ClipboardType::link && t != ClipboardType::color) || maxBytes < 1)
        return std::nullopt;
    const QByteArray bytes = content();
    if (bytes.isEmpty())
        return std::nullopt;
    if (bytes.size() <= maxBytes)
        return Text::decodeUtf8(bytes);
    // The longest prefix that decodes: a cut inside a character steps back to
    // the boundary before it.
    const qsizetype n = validUtf8PrefixLength(bytes, qsizetype(maxBytes));
    if (n < 1)
        return std::nullopt;
    return Text::decodeUtf8(bytes.left(n));
}

bool ClipboardItem::masksPreviews() const { return maskMode() == QStringLiteral("listAndPreviews"); }

QString ClipboardItem::displayPreview() const { return withEllipsis(m_preview, 200); }

QString ClipboardItem::previewOf(QStringView text) { return Text::trimmed(Text::characterPrefix(text, 200)); }

QString ClipboardItem::shortPreview() const { return withEllipsis(m_preview, 80); }

QString ClipboardItem::formattedDate() const { return Formatters::relativeDate(m_timestamp, Clock::nowUtc()); }

QString ClipboardItem::formattedSize() const
{
    const QString text = Formatters::byteCount(m_size);
    const auto original = originalSize();
    if (m_isTruncated && original)
        return text + QStringLiteral(" (truncated from ") + Formatters::byteCount(*original) + u')';
    return text;
}

QString ClipboardItem::searchableContent() const
{
    QString out = m_preview;
    if (const auto text = imageTextContent())
        out += u' ' + *text;
    if (const auto colors = ocrDetectedColors())
        out += u' ' + colors->join(u' ');
    if (const auto urls = ocrDetectedURLs())
        out += u' ' + urls->join(u' ');
    return out;
}

bool ClipboardItem::hasOCRResults() const
{
    return currentOCRStatus() == OCRStatus::completed && imageTextContent().has_value();
}
