#include "RtfReader.h"

#include <QColor>
#include <QList>

#include <unicode/ucnv.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <utility>

namespace {

// A code page converter for the \'hh bytes (ICU), by Windows code page number.
class CodePage
{
public:
    explicit CodePage(int number = 1252) { set(number); }
    ~CodePage()
    {
        if (m_conv)
            ucnv_close(m_conv);
    }
    void set(int number)
    {
        if (number == m_number && m_conv)
            return;
        const QByteArray name = number == 10000 ? QByteArrayLiteral("macintosh")
            : number == 65001                  ? QByteArrayLiteral("UTF-8")
                                               : QByteArrayLiteral("windows-") + QByteArray::number(number);
        UErrorCode status = U_ZERO_ERROR;
        UConverter *conv = ucnv_open(name.constData(), &status);
        if (U_FAILURE(status) || !conv) {
            if (conv)
                ucnv_close(conv);
            if (m_conv)
                return;  // keep the current one
            status = U_ZERO_ERROR;
            conv = ucnv_open("windows-1252", &status);
            if (U_FAILURE(status))
                conv = nullptr;
        }
        if (m_conv)
            ucnv_close(m_conv);
        m_conv = conv;
        m_number = number;
    }
    QString decode(const QByteArray &bytes) const
    {
        if (!m_conv)
            return QString::fromLatin1(bytes);
        QString out(bytes.size() * 2 + 4, Qt::Uninitialized);
        UErrorCode status = U_ZERO_ERROR;
        const int32_t n = ucnv_toUChars(m_conv, reinterpret_cast<UChar *>(out.data()), int32_t(out.size()),
                                        bytes.constData(), int32_t(bytes.size()), &status);
        if (U_FAILURE(status))
            return QString::fromLatin1(bytes);
        out.truncate(n);
        return out;
    }

private:
    UConverter *m_conv = nullptr;
    int m_number = 0;
};

struct Style {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    int color = 0;     // index into the colour table, 0 = automatic
    int halfPoints = 0;  // 0 = default size
    bool operator==(const Style &) const = default;
};

struct GroupState {
    Style style;
    int skipAfterUnicode = 1;
    bool skip = false;         // an ignored destination
    bool colorTable = false;
    bool fieldInstruction = false;
};

// Destinations whose text is not part of the document.
bool isSkippedDestination(const QByteArray &word)
{
    static const char *const names[] = {
        "fonttbl", "stylesheet", "info", "pict", "object", "header", "headerl", "headerr", "headerf", "footer",
        "footerl", "footerr", "footerf", "footnote", "fldinst", "listtable", "listoverridetable", "revtbl",
        "rsidtbl", "generator", "xmlnstbl", "themedata", "colorschememapping", "latentstyles", "datastore",
        "pgdsctbl", "filetbl", "bkmkstart", "bkmkend", "nonshppict", "shppict", "shp", "shpinst", "sp", "sn", "sv",
        "operator", "author", "title", "subject", "keywords", "comment", "doccomm", "company", "expandedcolortbl",
        "mmathPr", "xmlopen", "userprops", "wgrffmtfilter", "listtext", "pntext", "pntxta", "pntxtb", "atnid",
        "atnauthor", "annotation", "template", "nextfile", "docvar", "passwordhash", "protusertbl", "objdata",
        "blipuid", "panose", "falt", "fontemb", "fontfile", "ftnsep", "ftnsepc", "ftncn", "aftnsep", "aftnsepc",
        "aftncn"};
    for (const char *n : names)
        if (word == n)
            return true;
    return false;
}

class RtfParser
{
public:
    RtfParser(const QByteArray &data, bool html, qsizetype textLimit)
        : m_data(data), m_html(html), m_textLimit(textLimit)
    {
    }

    RtfReader::Document run()
    {
        m_stack.append(GroupState{});
        qsizetype i = 0;
        const qsizetype n = m_data.size();
        while (i < n && !m_full) {
            const char c = m_data[i];
            if (c == '{') {
                flushBytes();
                if (m_stack.size() < 256)
                    m_stack.append(m_stack.last());
                else
                    ++m_extraDepth;
                m_stack.last().colorTable = false;
                m_groupStart = true;
                ++i;
                continue;
            }
            if (c == '}') {
                flushBytes();
                if (m_stack.last().colorTable)
                    endColorEntry(true);
                if (m_extraDepth > 0)
                    --m_extraDepth;
                else if (m_stack.size() > 2)
                    m_stack.removeLast();
                else
                    break;  // the document's closing brace: what follows is no part of it
                m_groupStart = false;
                ++i;
                continue;
            }
            if (c == '\\') {
                i = controlWord(i + 1);
                continue;
            }
            m_groupStart = false;
            if (c == '\r' || c == '\n' || c == '\0') {
                ++i;
                continue;
            }
            if (m_stack.last().colorTable) {
                if (c == ';')
                    endColorEntry(false);
                ++i;
                continue;
            }
            if (!m_stack.last().skip) {
                if (uchar(c) >= 0x80)
                    m_bytes.append(c);
                else {
                    flushBytes();
                    appendCharacter(c);
                }
            }
            ++i;
        }
        flushBytes();
        closeSpan();
        RtfReader::Document doc;
        doc.plainText = m_text;
        if (m_html)
            doc.html = QStringLiteral("<html><body>") + m_htmlBody + QStringLiteral("</body></html>");
        return doc;
    }

private:
    // Reads one control word or symbol after the backslash at i - 1; returns
    // the position after it.
    qsizetype controlWord(qsizetype i)
    {
        const qsizetype n = m_data.size();
        if (i >= n)
            return i;
        const char c = m_data[i];
        GroupState &g = m_stack.last();
        const bool groupStart = std::exchange(m_groupStart, false);
        if (!std::isalpha(uchar(c))) {
            // Control symbols.
            switch (c) {
            case '\\':
            case '{':
            case '}':
                if (!g.skip && !g.colorTable) {
                    flushBytes();
                    appendCharacter(c);
                }
                return i + 1;
            case '~':
                if (!g.skip)
                    emitText(QString(QChar(0x00A0)));
                return i + 1;
            case '_':
                if (!g.skip)
                    emitText(QString(QChar(0x2011)));
                return i + 1;
            case '-':
                return i + 1;
            case '*':
                // An optional destination: ignored (the control word that
                // follows still starts the group).
                if (groupStart) {
                    m_starPending = true;
                    m_groupStart = true;
                }
                return i + 1;
            case '\'': {
                if (i + 2 < n) {
                    bool ok = false;
                    const int v = QByteArray(m_data.constData() + i + 1, 2).toInt(&ok, 16);
                    if (ok && !g.skip && !g.colorTable)
                        m_bytes.append(char(v));
                }
                return std::min(n, i + 3);
            }
            case '\r':
            case '\n':
                if (!g.skip)
                    emitText(QStringLiteral("\n"));
                return i + 1;
            default:
                return i + 1;
            }
        }
        // Bytes before the word are text in the style they were written in.
        flushBytes();
        qsizetype j = i;
        while (j < n && j - i < 32 && std::isalpha(uchar(m_data[j])))
            ++j;
        const QByteArray word = m_data.mid(i, j - i);
        bool hasParam = false;
        qint64 param = 0;
        bool negative = false;
        if (j < n && m_data[j] == '-' && j + 1 < n && std::isdigit(uchar(m_data[j + 1]))) {
            negative = true;
            ++j;
        }
        int digits = 0;
        while (j < n && std::isdigit(uchar(m_data[j]))) {
            if (digits < 10)
                param = param * 10 + (m_data[j] - '0');
            ++digits;
            hasParam = true;
            ++j;
        }
        if (negative)
            param = -param;
        if (j < n && m_data[j] == ' ')
            ++j;  // the delimiting space belongs to the control word

        const bool starred = std::exchange(m_starPending, false);
        if (groupStart && (starred || isSkippedDestination(word))) {
            flushBytes();
            if (word == "colortbl") {
                g.colorTable = true;
                return j;
            }
            if (!(word == "fldrslt"))
                g.skip = true;
            return j;
        }
        if (word == "colortbl" && groupStart) {
            g.colorTable = true;
            return j;
        }
        if (word == "bin") {
            // Binary data of the given length follows; never part of the text.
            return std::min(n, j + std::max<qint64>(0, param));
        }
        if (g.colorTable) {
            const int v = int(std::clamp<qint64>(param, 0, 255));
            if (word == "red")
                m_pending.setRed(v);
            else if (word == "green")
                m_pending.setGreen(v);
            else if (word == "blue")
                m_pending.setBlue(v);
            else
                return j;
            m_pendingSet = true;
            return j;
        }
        if (word == "ansicpg" && hasParam) {
            flushBytes();
            m_codePage.set(int(param));
            return j;
        }
        if (word == "mac") {
            flushBytes();
            m_codePage.set(10000);
            return j;
        }
        if (word == "pc") {
            flushBytes();
            m_codePage.set(437);
            return j;
        }
        if (word == "pca") {
            flushBytes();
            m_codePage.set(850);
            return j;
        }
        if (word == "uc") {
            g.skipAfterUnicode = int(std::clamp<qint64>(param, 0, 16));
            return j;
        }
        if (word == "u" && hasParam) {
            if (!g.skip) {
                qint64 code = param;
                if (code < 0)
                    code += 65536;
                if (code >= 0 && code <= 0xFFFF)
                    emitText(QString(QChar(char16_t(code))));
            }
            m_unicodeSkip = g.skipAfterUnicode;
            return skipFallback(j);
        }
        Style &s = g.style;
        const bool on = !hasParam || param != 0;
        if (word == "b") s.bold = on;
        else if (word == "i") s.italic = on;
        else if (word == "ul" || word == "uld" || word == "uldb" || word == "ulw" || word == "ulth") s.underline = on;
        else if (word == "ulnone") s.underline = false;
        else if (word == "strike" || word == "striked") s.strike = on;
        else if (word == "cf") s.color = int(std::max<qint64>(0, param));
        else if (word == "fs") s.halfPoints = int(std::clamp<qint64>(param, 0, 3000));
        else if (word == "plain") s = Style{};
        else if (!g.skip) {
            if (word == "row")
                endRow();
            else if (word == "cell")
                endCell();
            else if (word == "par" || word == "line" || word == "sect" || word == "page")
                emitText(QStringLiteral("\n"));
            else if (word == "tab")
                emitText(QStringLiteral("\t"));
            else if (word == "emdash")
                emitText(QString(QChar(0x2014)));
            else if (word == "endash")
                emitText(QString(QChar(0x2013)));
            else if (word == "bullet")
                emitText(QString(QChar(0x2022)));
            else if (word == "lquote")
                emitText(QString(QChar(0x2018)));
            else if (word == "rquote")
                emitText(QString(QChar(0x2019)));
            else if (word == "ldblquote")
                emitText(QString(QChar(0x201C)));
            else if (word == "rdblquote")
                emitText(QString(QChar(0x201D)));
            else if (word == "emspace")
                emitText(QString(QChar(0x2003)));
            else if (word == "enspace")
                emitText(QString(QChar(0x2002)));
            else if (word == "qmspace")
                emitText(QString(QChar(0x2005)));
        }
        return j;
    }

    // Skips the fallback characters written after a \uN.
    qsizetype skipFallback(qsizetype j)
    {
        const qsizetype n = m_data.size();
        while (m_unicodeSkip > 0 && j < n) {
            const char c = m_data[j];
            if (c == '{' || c == '}')
                break;
            if (c == '\\') {
                if (j + 1 < n && m_data[j + 1] == '\'') {
                    j = std::min(n, j + 4);
                    --m_unicodeSkip;
                    continue;
                }
                break;  // a control word ends the fallback
            }
            if (c != '\r' && c != '\n')
                --m_unicodeSkip;
            ++j;
        }
        m_unicodeSkip = 0;
        return j;
    }

    void endColorEntry(bool groupEnd)
    {
        if (groupEnd && !m_pendingSet)
            return;
        m_colors.append(m_pendingSet ? m_pending : QColor());
        m_pending = QColor(0, 0, 0);
        m_pendingSet = false;
    }

    void flushBytes()
    {
        if (m_bytes.isEmpty())
            return;
        const QString s = m_codePage.decode(m_bytes);
        m_bytes.clear();
        appendText(s);
    }

    // A table's cells are separated by tabs and its rows end lines: the tab of
    // a cell is written before the text that follows it, so that the last
    // cell of a row has none.
    void endCell()
    {
        flushBytes();
        ++m_cellsEnded;
    }
    void endRow()
    {
        flushBytes();
        m_cellsEnded = std::max(0, m_cellsEnded - 1);
        emitText(QStringLiteral("\n"));
    }

    void emitText(const QString &s)
    {
        flushBytes();
        appendText(s);
    }

    // One ASCII character, without a temporary string.
    void appendCharacter(char c)
    {
        const QChar ch = QLatin1Char(c);
        appendText(QStringView(&ch, 1));
    }

    void appendText(QStringView s)
    {
        if (s.isEmpty() || m_stack.last().skip)
            return;
        if (m_cellsEnded > 0) {
            const QString tabs(std::exchange(m_cellsEnded, 0), u'\t');
            appendText(tabs);
        }
        m_text += s;
        if (m_textLimit >= 0 && m_text.size() > m_textLimit && !m_text.back().isHighSurrogate())
            m_full = true;
        if (!m_html)
            return;
        const Style &style = m_stack.last().style;
        if (!m_spanOpen || !(style == m_spanStyle)) {
            closeSpan();
            openSpan(style);
        }
        for (QChar ch : s) {
            switch (ch.unicode()) {
            case u'&': m_htmlBody += QStringLiteral("&amp;"); break;
            case u'<': m_htmlBody += QStringLiteral("&lt;"); break;
            case u'>': m_htmlBody += QStringLiteral("&gt;"); break;
            case u'"': m_htmlBody += QStringLiteral("&quot;"); break;
            case u'\n': m_htmlBody += QStringLiteral("<br/>"); break;
            default: m_htmlBody += ch;
            }
        }
    }

    void openSpan(const Style &s)
    {
        QString css;
        if (s.bold)
            css += QStringLiteral("font-weight:bold;");
        if (s.italic)
            css += QStringLiteral("font-style:italic;");
        if (s.underline && s.strike)
            css += QStringLiteral("text-decoration:underline line-through;");
        else if (s.underline)
            css += QStringLiteral("text-decoration:underline;");
        else if (s.strike)
            css += QStringLiteral("text-decoration:line-through;");
        if (s.color > 0 && s.color < m_colors.size() && m_colors[s.color].isValid())
            css += QStringLiteral("color:") + m_colors[s.color].name() + u';';
        if (s.halfPoints > 0)
            css += QStringLiteral("font-size:") + QString::number(s.halfPoints / 2.0) + QStringLiteral("pt;");
        m_htmlBody += QStringLiteral("<span style=\"") + css + QStringLiteral("\">");
        m_spanOpen = true;
        m_spanStyle = s;
    }

    void closeSpan()
    {
        if (m_spanOpen)
            m_htmlBody += QStringLiteral("</span>");
        m_spanOpen = false;
    }

    const QByteArray &m_data;
    const bool m_html;
    const qsizetype m_textLimit;  // -1: the whole document
    bool m_full = false;          // the text is past its limit: reading ends
    QList<GroupState> m_stack;
    int m_extraDepth = 0;
    bool m_groupStart = false;
    bool m_starPending = false;
    int m_unicodeSkip = 0;
    CodePage m_codePage;
    QByteArray m_bytes;
    QString m_text;
    int m_cellsEnded = 0;  // table cells ended since the last text
    QString m_htmlBody;
    bool m_spanOpen = false;
    Style m_spanStyle;
    QList<QColor> m_colors;
    QColor m_pending{0, 0, 0};
    bool m_pendingSet = false;
};

} // namespace

std::optional<RtfReader::Document> RtfReader::read(const QByteArray &rtf, bool withHtml, qsizetype textLimit)
{
    qsizetype start = 0;
    while (start < rtf.size() && std::isspace(uchar(rtf[start])))
        ++start;
    if (rtf.mid(start, 5) != "{\\rtf")
        return std::nullopt;
    const QByteArray body = start ? rtf.mid(start) : rtf;
    return RtfParser(body, withHtml, textLimit).run();
}
