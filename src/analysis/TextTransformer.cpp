#include "TextTransformer.h"

#include "CharacterScan.h"
#include "platform/base/JsonWriter.h"
#include "platform/base/Text.h"

#include <QSet>
#include <QTextDocument>
#include <QUrl>
#include <QVariant>

#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <utility>

namespace {

// --- Case mapping (ICU, root locale: full mappings, no language rules) ---

icu::UnicodeString toIcu(QStringView s)
{
    return icu::UnicodeString(reinterpret_cast<const UChar *>(s.utf16()), int32_t(s.size()));
}

QString fromIcu(const icu::UnicodeString &u)
{
    return QString(reinterpret_cast<const QChar *>(u.getBuffer()), u.length());
}

QString upper(QStringView s)
{
    icu::UnicodeString u = toIcu(s);
    return fromIcu(u.toUpper(icu::Locale::getRoot()));
}

QString lower(QStringView s)
{
    icu::UnicodeString u = toIcu(s);
    return fromIcu(u.toLower(icu::Locale::getRoot()));
}

// The first letter of each word upper-case, all other letters lower-case.
QString capitalized(QStringView s)
{
    icu::UnicodeString u = toIcu(s);
    return fromIcu(u.toTitle(nullptr, icu::Locale::getRoot()));
}

char32_t firstCodePoint(QStringView s)
{
    if (s.size() >= 2 && s[0].isHighSurrogate() && s[1].isLowSurrogate())
        return QChar::surrogateToUcs4(s[0], s[1]);
    return s.isEmpty() ? 0 : s[0].unicode();
}

bool hasLoneSurrogate(QStringView s)
{
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i].isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate())
            ++i;
        else if (s[i].isSurrogate())
            return true;
    }
    return false;
}

const QString kNewline = QStringLiteral("\n");

// --- Words ---

bool isSingleCodePoint(QStringView cluster)
{
    return cluster.size() == 1 || (cluster.size() == 2 && cluster[0].isHighSurrogate());
}

bool isUppercaseCharacter(QStringView cluster)
{
    if (isSingleCodePoint(cluster))
        return u_hasBinaryProperty(UChar32(firstCodePoint(cluster)), UCHAR_UPPERCASE);
    return upper(cluster) == cluster && lower(cluster) != cluster;
}

bool isLowercaseCharacter(QStringView cluster)
{
    if (isSingleCodePoint(cluster))
        return u_hasBinaryProperty(UChar32(firstCodePoint(cluster)), UCHAR_LOWERCASE);
    return lower(cluster) == cluster && upper(cluster) != cluster;
}

bool isLetterOrNumber(QStringView cluster)
{
    const UChar32 c = UChar32(firstCodePoint(cluster));
    return u_hasBinaryProperty(c, UCHAR_ALPHABETIC) || u_getIntPropertyValue(c, UCHAR_NUMERIC_TYPE) != U_NT_NONE;
}

// Runs of letters and digits, split where a lower-case letter meets an
// upper-case one ("XMLHttpRequest" gives "XMLHttp", "Request").
QStringList splitWords(const QString &text)
{
    QStringList words;
    QString current;
    bool endsLower = false;
    const QList<qsizetype> bounds = Text::characterBoundaries(text);
    for (qsizetype i = 0; i + 1 < bounds.size(); ++i) {
        const QStringView ch = QStringView(text).mid(bounds[i], bounds[i + 1] - bounds[i]);
        if (!isLetterOrNumber(ch)) {
            if (!current.isEmpty())
                words.append(std::exchange(current, QString()));
            endsLower = false;
            continue;
        }
        const bool isUpper = isUppercaseCharacter(ch);
        if (isUpper && endsLower && !current.isEmpty())
            words.append(std::exchange(current, QString()));
        current += ch;
        endsLower = isLowercaseCharacter(ch);
    }
    if (!current.isEmpty())
        words.append(current);
    return words;
}

QString applyCamelCase(const QString &text)
{
    const QStringList words = splitWords(text);
    if (words.isEmpty())
        return text;
    QString out = lower(words.first());
    for (qsizetype i = 1; i < words.size(); ++i)
        out += capitalized(words[i]);
    return out;
}

QString applyPascalCase(const QString &text)
{
    QString out;
    for (const QString &w : splitWords(text))
        out += capitalized(w);
    return out;
}

QString joinLowered(const QString &text, QChar separator)
{
    QStringList words = splitWords(text);
    for (QString &w : words)
        w = lower(w);
    return words.join(separator);
}

QString applySnakeCase(const QString &text) { return joinLowered(text, u'_'); }
QString applyKebabCase(const QString &text) { return joinLowered(text, u'-'); }

// Only ". " ends a sentence; each sentence is trimmed, lower-cased and given
// an upper-case first character.
QString applySentenceCase(const QString &text)
{
    const QString separator = QStringLiteral(". ");
    QStringList pieces = text.split(separator);
    for (QString &piece : pieces) {
        const QString trimmed = Text::trimmedWhitespace(piece);
        if (trimmed.isEmpty())
            continue;
        const QString first = Text::characterPrefix(trimmed, 1);
        piece = upper(first) + lower(QStringView(trimmed).mid(first.size()));
    }
    return pieces.join(separator);
}

// --- HTML ---

// A text document that never loads an image, style sheet or any other
// resource: clip text must not make the program read files or the network.
class ResourceFreeDocument : public QTextDocument
{
public:
    ResourceFreeDocument()
    {
        setResourceProvider([](const QUrl &) { return QVariant(); });
    }

protected:
    QVariant loadResource(int, const QUrl &) override { return QVariant(); }
};

QString stripHTML(const QString &text)
{
    ResourceFreeDocument document;
    document.setHtml(text);
    QString plain = document.toPlainText();
    // Images and other objects leave a placeholder character behind.
    plain.remove(QChar::ObjectReplacementCharacter);
    return plain;
}

// --- Lines ---

QString trimWhitespace(const QString &text)
{
    QStringList lines = Text::splitLines(text);
    for (QString &line : lines)
        line = Text::trimmedWhitespace(line);
    return Text::trimmed(lines.join(kNewline));
}

bool isBlankLine(const QString &line) { return Text::trimmedWhitespace(line).isEmpty(); }

QString removeBlankLines(const QString &text)
{
    QStringList kept;
    for (const QString &line : Text::splitLines(text))
        if (!isBlankLine(line))
            kept.append(line);
    return kept.join(kNewline);
}

// Ascending by Unicode scalar values of the canonically composed lines.
QString sortLines(const QString &text)
{
    struct Keyed {
        QList<uint> key;
        QString line;
    };
    QList<Keyed> keyed;
    for (const QString &line : Text::splitLines(text))
        keyed.append({line.normalized(QString::NormalizationForm_C).toUcs4(), line});
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed &a, const Keyed &b) {
        return std::lexicographical_compare(a.key.begin(), a.key.end(), b.key.begin(), b.key.end());
    });
    QStringList out;
    out.reserve(keyed.size());
    for (const Keyed &k : keyed)
        out.append(k.line);
    return out.join(kNewline);
}

QString reverseLines(const QString &text)
{
    QStringList lines = Text::splitLines(text);
    std::reverse(lines.begin(), lines.end());
    return lines.join(kNewline);
}

QString uniqueLines(const QString &text)
{
    QStringList out;
    QSet<QString> seen;
    for (const QString &line : Text::splitLines(text)) {
        if (seen.contains(line))
            continue;
        seen.insert(line);
        out.append(line);
    }
    return out.join(kNewline);
}

// --- URL coding ---

bool isQueryAllowed(uchar c)
{
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
        return true;
    return QByteArrayView("@!$&'()*+,-./:;=?_~").contains(char(c));
}

QString urlEncode(const QString &text)
{
    if (hasLoneSurrogate(text))
        return text;
    static const char hex[] = "0123456789ABCDEF";
    QString out;
    for (const char ch : text.toUtf8()) {
        const uchar c = uchar(ch);
        if (isQueryAllowed(c)) {
            out += QLatin1Char(char(c));
        } else {
            out += u'%';
            out += QLatin1Char(hex[c >> 4]);
            out += QLatin1Char(hex[c & 0xF]);
        }
    }
    return out;
}

// Nothing when a "%" is not followed by two hex digits or the bytes are not UTF-8.
std::optional<QString> percentDecoded(const QString &text)
{
    if (hasLoneSurrogate(text))
        return std::nullopt;
    const QByteArray in = text.toUtf8();
    QByteArray bytes;
    bytes.reserve(in.size());
    for (qsizetype i = 0; i < in.size(); ++i) {
        if (in[i] != '%') {
            bytes.append(in[i]);
            continue;
        }
        const int hi = i + 2 < in.size() ? Text::hexDigitValue(uchar(in[i + 1])) : -1;
        const int lo = i + 2 < in.size() ? Text::hexDigitValue(uchar(in[i + 2])) : -1;
        if (hi < 0 || lo < 0)
            return std::nullopt;
        bytes.append(char(hi * 16 + lo));
        i += 2;
    }
    return Text::decodeUtf8(bytes);
}

// --- Base64 ---

bool isBase64Digit(char16_t c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'+' ||
           c == u'/';
}

// Standard alphabet with padding, no white space, length a multiple of four.
std::optional<QByteArray> strictBase64Decoded(QStringView text)
{
    if (text.size() % 4 != 0)
        return std::nullopt;
    qsizetype padding = 0;
    while (padding < text.size() && text[text.size() - 1 - padding] == u'=')
        ++padding;
    if (padding > 2)
        return std::nullopt;
    for (qsizetype i = 0; i < text.size() - padding; ++i)
        if (!isBase64Digit(text[i].unicode()))
            return std::nullopt;
    auto result = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (result.decodingStatus != QByteArray::Base64DecodingStatus::Ok)
        return std::nullopt;
    return std::move(result.decoded);
}

// Non-empty bytes that are valid UTF-8, decoded.
std::optional<QString> base64Text(QStringView text)
{
    const auto bytes = strictBase64Decoded(text);
    if (!bytes || bytes->isEmpty())
        return std::nullopt;
    return Text::decodeUtf8(*bytes);
}

QString base64Decode(const QString &text)
{
    const auto bytes = strictBase64Decoded(text);
    if (!bytes)
        return text;
    return Text::decodeUtf8(*bytes).value_or(text);
}

// --- HTML entities ---

QString encodeHTMLEntities(QString text)
{
    text.replace(u'&', QStringLiteral("&amp;"));
    text.replace(u'<', QStringLiteral("&lt;"));
    text.replace(u'>', QStringLiteral("&gt;"));
    text.replace(u'"', QStringLiteral("&quot;"));
    text.replace(u'\'', QStringLiteral("&#39;"));
    return text;
}

// Only these seven entities, the ampersand first.
QString decodeHTMLEntities(QString text)
{
    text.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    text.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    text.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    text.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    text.replace(QStringLiteral("&#39;"), QStringLiteral("'"));
    text.replace(QStringLiteral("&#x27;"), QStringLiteral("'"));
    text.replace(QStringLiteral("&apos;"), QStringLiteral("'"));
    return text;
}

// --- JSON ---

bool containsLoneSurrogate(const JsonTree &value)
{
    if (hasLoneSurrogate(value.text))
        return true;
    return std::any_of(value.elements.cbegin(), value.elements.cend(),
                       [](const JsonTree &v) { return containsLoneSurrogate(v); })
           || std::any_of(value.members.cbegin(), value.members.cend(), [](const auto &m) {
                  return hasLoneSurrogate(m.first) || containsLoneSurrogate(m.second);
              });
}

// The top-level object or array of the text, every number as written;
// nothing for fragments, errors and strings that have no UTF-8 form (the
// parser accepts escaped lone surrogates). A leading byte-order mark is no
// part of the document.
std::optional<JsonTree> parseJSONContainer(QStringView text)
{
    text = Text::withoutByteOrderMark(text);
    if (hasLoneSurrogate(text))
        return std::nullopt;
    auto tree = JsonTree::parseContainer(text);
    if (!tree || containsLoneSurrogate(*tree))
        return std::nullopt;
    return tree;
}

QString rewriteJSON(const QString &text, bool pretty)
{
    const auto tree = parseJSONContainer(text);
    if (!tree)
        return text;
    JsonWriter::Options options;
    options.pretty = pretty;
    options.sortedKeys = true;
    options.escapeSlashes = true;
    return QString::fromUtf8(JsonWriter::write(*tree, options));
}

QString formatJSON(const QString &text) { return rewriteJSON(text, true); }
QString minifyJSON(const QString &text) { return rewriteJSON(text, false); }

// --- Applicability helpers ---

// Whether "<[a-zA-Z][^>]*>" matches: a "<" and an ASCII letter with a ">"
// somewhere after them. Scanned directly, as the pattern would take quadratic
// time on a long text with many "<" and no ">".
bool containsHTMLTag(const QString &text)
{
    const auto isAsciiLetter = [](char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); };
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == u'<' && isAsciiLetter(text[i + 1].unicode()))
            return text.indexOf(u'>', i + 2) >= 0;
    }
    return false;
}

// Judged by the first code point of the first and of the last character.
bool startsOrEndsWithWhitespace(const QString &text)
{
    if (text.isEmpty())
        return false;
    const auto isSpace = [&](qsizetype start) {
        const char32_t c = firstCodePoint(QStringView(text).mid(start));
        return c <= 0xFFFF && Text::isWhitespaceOrNewline(char16_t(c));
    };
    return isSpace(0) || isSpace(CharacterScan::previousCharacterStart(text, text.size()));
}

bool hasBlankLineAmongSeveral(const QString &text)
{
    const QStringList lines = Text::splitLines(text);
    return lines.size() >= 2 && std::any_of(lines.begin(), lines.end(), isBlankLine);
}

} // namespace

QString TextTransformer::escapeString(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        switch (c) {
        case 0x08: out += QStringLiteral("\\b"); break;
        case 0x09: out += QStringLiteral("\\t"); break;
        case 0x0A: out += QStringLiteral("\\n"); break;
        case 0x0C: out += QStringLiteral("\\f"); break;
        case 0x0D: out += QStringLiteral("\\r"); break;
        case u'"': out += QStringLiteral("\\\""); break;
        case u'\\': out += QStringLiteral("\\\\"); break;
        default:
            if (c < 0x20)
                out += QStringLiteral("\\u00") + QString::number(uint(c), 16).toUpper().rightJustified(2, u'0');
            else
                out += QChar(c);
        }
    }
    return out;
}

QString TextTransformer::apply(TextTransform transform, const QString &text)
{
    switch (transform.value()) {
    case TextTransform::uppercase: return upper(text);
    case TextTransform::lowercase: return lower(text);
    case TextTransform::titleCase: return capitalized(text);
    case TextTransform::sentenceCase: return applySentenceCase(text);
    case TextTransform::camelCase: return applyCamelCase(text);
    case TextTransform::snakeCase: return applySnakeCase(text);
    case TextTransform::kebabCase: return applyKebabCase(text);
    case TextTransform::pascalCase: return applyPascalCase(text);
    case TextTransform::stripHTML: return stripHTML(text);
    // The transformer sees plain text already.
    case TextTransform::stripFormatting: return text;
    case TextTransform::trimWhitespace: return trimWhitespace(text);
    case TextTransform::removeBlankLines: return removeBlankLines(text);
    case TextTransform::sortLines: return sortLines(text);
    case TextTransform::reverseLines: return reverseLines(text);
    case TextTransform::uniqueLines: return uniqueLines(text);
    case TextTransform::urlEncode: return urlEncode(text);
    case TextTransform::urlDecode: return percentDecoded(text).value_or(text);
    case TextTransform::base64Encode: return QString::fromLatin1(text.toUtf8().toBase64());
    case TextTransform::base64Decode: return base64Decode(text);
    case TextTransform::htmlEntitiesEncode: return encodeHTMLEntities(text);
    case TextTransform::htmlEntitiesDecode: return decodeHTMLEntities(text);
    case TextTransform::jsonFormat: return formatJSON(text);
    case TextTransform::jsonMinify: return minifyJSON(text);
    case TextTransform::escapeString: return escapeString(text);
    }
    return text;
}

bool TextTransformer::isApplicable(TextTransform transform, const QString &text)
{
    if (text.isEmpty())
        return false;
    switch (transform.value()) {
    case TextTransform::stripHTML:
        return containsHTMLTag(text);
    case TextTransform::urlDecode: {
        if (!text.contains(u'%'))
            return false;
        const auto decoded = percentDecoded(text);
        return decoded && *decoded != text;
    }
    case TextTransform::base64Decode:
        return Text::characterCount(text) > 3 && base64Text(text).has_value();
    case TextTransform::htmlEntitiesDecode:
        return decodeHTMLEntities(text) != text;
    case TextTransform::jsonFormat:
    case TextTransform::jsonMinify:
        return isValidJSON(text);
    default:
        return true;
    }
}

bool TextTransformer::isValidJSON(const QString &text)
{
    const QString trimmed = Text::trimmed(Text::withoutByteOrderMark(text));
    if (!trimmed.startsWith(u'{') && !trimmed.startsWith(u'['))
        return false;
    return parseJSONContainer(trimmed).has_value();
}

QList<TextTransform> TextTransformer::suggestions(const QString &text, bool isCode)
{
    QList<TextTransform> out;
    const auto add = [&](TextTransform t) {
        if (out.size() >= 3 || out.contains(t) || !isApplicable(t, text))
            return;
        out.append(t);
    };
    if (isValidJSON(text)) {
        add(TextTransform::jsonFormat);
        add(TextTransform::jsonMinify);
    }
    if (isCode && hasBlankLineAmongSeveral(text))
        add(TextTransform::removeBlankLines);
    if (startsOrEndsWithWhitespace(text))
        add(TextTransform::trimWhitespace);
    if (isApplicable(TextTransform::urlDecode, text))
        add(TextTransform::urlDecode);
    if (!text.contains(u' ')) {
        const QString trimmed = Text::trimmed(text);
        if (Text::characterCount(trimmed) >= 4 && base64Text(trimmed))
            add(TextTransform::base64Decode);
    }
    if (containsHTMLTag(text))
        add(TextTransform::stripHTML);
    if (isCode)
        add(TextTransform::escapeString);
    if (out.isEmpty()) {
        add(TextTransform::titleCase);
        add(TextTransform::uppercase);
        add(TextTransform::lowercase);
    }
    return out;
}
