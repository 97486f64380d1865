#include "HtmlText.h"

#include <QHash>
#include <QSet>
#include <QStringDecoder>

namespace {

constexpr qsizetype kPieceBytes = 1 << 20;
constexpr qsizetype kLongestReference = 12;  // "&#x10FFFF;" and the named ones used here

const QSet<QString> &blockTags()
{
    static const QSet<QString> tags = {
        QStringLiteral("address"), QStringLiteral("article"),    QStringLiteral("aside"),   QStringLiteral("blockquote"),
        QStringLiteral("caption"), QStringLiteral("center"),     QStringLiteral("dd"),      QStringLiteral("div"),
        QStringLiteral("dl"),      QStringLiteral("dt"),         QStringLiteral("fieldset"), QStringLiteral("figcaption"),
        QStringLiteral("figure"),  QStringLiteral("footer"),     QStringLiteral("form"),    QStringLiteral("h1"),
        QStringLiteral("h2"),      QStringLiteral("h3"),         QStringLiteral("h4"),      QStringLiteral("h5"),
        QStringLiteral("h6"),      QStringLiteral("header"),     QStringLiteral("hr"),      QStringLiteral("li"),
        QStringLiteral("main"),    QStringLiteral("nav"),        QStringLiteral("ol"),      QStringLiteral("p"),
        QStringLiteral("pre"),     QStringLiteral("section"),    QStringLiteral("table"),   QStringLiteral("tbody"),
        QStringLiteral("td"),      QStringLiteral("tfoot"),      QStringLiteral("th"),      QStringLiteral("thead"),
        QStringLiteral("tr"),      QStringLiteral("ul"),         QStringLiteral("body"),    QStringLiteral("html")};
    return tags;
}

// Elements whose content is never shown.
const QSet<QString> &hiddenTags()
{
    static const QSet<QString> tags = {QStringLiteral("script"), QStringLiteral("style"), QStringLiteral("title"),
                                       QStringLiteral("template"), QStringLiteral("noscript")};
    return tags;
}

const QHash<QString, char16_t> &namedReferences()
{
    static const QHash<QString, char16_t> names = {
        {QStringLiteral("amp"), u'&'},      {QStringLiteral("lt"), u'<'},       {QStringLiteral("gt"), u'>'},
        {QStringLiteral("quot"), u'"'},     {QStringLiteral("apos"), u'\''},    {QStringLiteral("nbsp"), u' '},
        {QStringLiteral("copy"), u'©'},     {QStringLiteral("reg"), u'®'},      {QStringLiteral("trade"), u'™'},
        {QStringLiteral("hellip"), u'…'},   {QStringLiteral("mdash"), u'—'},    {QStringLiteral("ndash"), u'–'},
        {QStringLiteral("lsquo"), u'‘'},    {QStringLiteral("rsquo"), u'’'},    {QStringLiteral("ldquo"), u'“'},
        {QStringLiteral("rdquo"), u'”'},    {QStringLiteral("laquo"), u'«'},    {QStringLiteral("raquo"), u'»'},
        {QStringLiteral("euro"), u'€'},     {QStringLiteral("pound"), u'£'},    {QStringLiteral("yen"), u'¥'},
        {QStringLiteral("cent"), u'¢'},     {QStringLiteral("sect"), u'§'},     {QStringLiteral("para"), u'¶'},
        {QStringLiteral("deg"), u'°'},      {QStringLiteral("plusmn"), u'±'},   {QStringLiteral("times"), u'×'},
        {QStringLiteral("divide"), u'÷'},   {QStringLiteral("middot"), u'·'},   {QStringLiteral("bull"), u'•'},
        {QStringLiteral("shy"), u'\u00AD'}};
    return names;
}

bool isSpace(QChar c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f'; }

class Reader
{
public:
    explicit Reader(qint64 maxUtf8Bytes) : m_max(maxUtf8Bytes) {}

    bool full() const { return m_bytes > m_max; }
    QString take() { return std::move(m_out); }

    // Reads as far as the pieces given so far allow; what is left (a tag or
    // reference cut at the piece's end) waits for the next piece.
    void feed(QStringView piece, bool last)
    {
        m_pending += piece;
        const QString buf = std::move(m_pending);
        m_pending.clear();
        qsizetype i = 0;
        const qsizetype n = buf.size();
        while (i < n && !full()) {
            if (!m_hiddenEnd.isEmpty()) {
                const qsizetype end = buf.indexOf(m_hiddenEnd, i, Qt::CaseInsensitive);
                if (end < 0) {
                    // Keep what could be the start of the end tag.
                    i = qMax(i, n - m_hiddenEnd.size());
                    break;
                }
                m_hiddenEnd.clear();
                i = end;
                continue;
            }
            const QChar c = buf[i];
            if (c == u'<') {
                if (QStringView(buf).mid(i, 4) == u"<!--") {
                    const qsizetype end = buf.indexOf(QStringLiteral("-->"), i + 4);
                    if (end < 0) {
                        if (last)
                            i = n;
                        break;
                    }
                    i = end + 3;
                    continue;
                }
                const qsizetype end = buf.indexOf(u'>', i + 1);
                if (end < 0) {
                    if (last) {
                        text(QStringView(buf).mid(i));
                        i = n;
                    }
                    break;
                }
                tag(QStringView(buf).mid(i + 1, end - i - 1));
                i = end + 1;
            } else if (c == u'&') {
                const qsizetype end = buf.indexOf(u';', i + 1);
                if (end < 0 && n - i <= kLongestReference && !last)
                    break;
                if (end < 0 || end - i > kLongestReference || !reference(QStringView(buf).mid(i + 1, end - i - 1))) {
                    text(u"&");
                    ++i;
                } else {
                    i = end + 1;
                }
            } else {
                qsizetype end = i;
                while (end < n && buf[end] != u'<' && buf[end] != u'&')
                    ++end;
                text(QStringView(buf).mid(i, end - i));
                i = end;
            }
        }
        if (i < n && !full())
            m_pending = buf.mid(i);
    }

private:
    void tag(QStringView inside)
    {
        const bool closing = inside.startsWith(u'/');
        qsizetype b = closing ? 1 : 0;
        qsizetype e = b;
        while (e < inside.size() && (inside[e].isLetterOrNumber()))
            ++e;
        const QString name = inside.mid(b, e - b).toString().toLower();
        if (name.isEmpty())
            return;  // <!DOCTYPE>, <?xml?> and the like
        if (!closing && hiddenTags().contains(name) && !inside.endsWith(u'/')) {
            m_hiddenEnd = QStringLiteral("</") + name;
            return;
        }
        if (name == u"br") {
            append(u'\n');
            m_space = false;
            m_lineStart = true;
            return;
        }
        if (name == u"pre")
            m_pre = qMax(0, m_pre + (closing ? -1 : 1));
        if (name == u"tr") {
            // A row is a line; the table before its first row breaks the line.
            if (!closing) {
                m_rows.append(Row{});
                return;
            }
            if (!m_rows.isEmpty())
                m_rows.removeLast();
            m_cellFresh = false;
        }
        if ((name == u"td" || name == u"th") && !m_rows.isEmpty()) {
            // A row's cells are one line, a tab between each two.
            if (!closing) {
                Row &row = m_rows.last();
                if (row.cells++ > 0) {
                    if (!row.fresh)
                        m_newLine = false;  // what ended the cell before
                    ++m_tabs;
                }
                m_cellFresh = true;
                m_space = false;
            }
            return;
        }
        // A block at the start of a cell does not break its row.
        if (blockTags().contains(name) && !m_cellFresh) {
            m_newLine = !m_out.isEmpty();
            m_tabs = 0;
            m_space = false;
        }
    }

    bool reference(QStringView name)
    {
        char32_t code = 0;
        if (name.startsWith(u'#')) {
            bool ok = false;
            const bool hex = name.size() > 1 && (name[1] == u'x' || name[1] == u'X');
            code = name.mid(hex ? 2 : 1).toUInt(&ok, hex ? 16 : 10);
            if (!ok || code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
                return false;
        } else {
            const auto it = namedReferences().constFind(name.toString());
            if (it == namedReferences().cend())
                return false;
            code = *it;
        }
        if (code == 0xAD)
            return true;  // a soft hyphen shows nothing
        if (code == 0xA0)
            code = u' ';
        const QString s = QString::fromUcs4(&code, 1);
        text(s, true);
        return true;
    }

    // Text between tags; `literal` for a decoded reference (its space is kept).
    void text(QStringView s, bool literal = false)
    {
        for (const QChar c : s) {
            if (m_pre > 0) {
                if (c != u'\r')
                    append(c);
                continue;
            }
            if (isSpace(c) && !literal) {
                m_space = !m_lineStart && !m_newLine;
                continue;
            }
            if (m_newLine || m_tabs > 0) {
                if (m_newLine)
                    append(u'\n');
                for (; m_tabs > 0; --m_tabs)
                    append(u'\t');
                m_newLine = false;
            } else if (m_space) {
                append(u' ');
            }
            m_space = false;
            m_lineStart = false;
            shown();
            append(c);
        }
    }

    // Text has been shown in the rows and the cell open.
    void shown()
    {
        m_cellFresh = false;
        if (!m_rows.isEmpty() && m_rows.last().fresh)
            for (Row &row : m_rows)
                row.fresh = false;
    }

    void append(QChar c)
    {
        m_out += c;
        const char16_t u = c.unicode();
        m_bytes += u < 0x80 ? 1 : u < 0x800 ? 2 : QChar::isSurrogate(u) ? 2 : 3;
        m_lineStart = c == u'\n';
    }

    qint64 m_max;
    qint64 m_bytes = 0;
    QString m_out;
    QString m_pending;
    QString m_hiddenEnd;  // "</script" while inside one
    struct Row {
        int cells = 0;
        bool fresh = true;  // nothing shown in it yet
    };
    QList<Row> m_rows;  // the table rows open, innermost last
    int m_tabs = 0;     // tabs before the next text
    bool m_cellFresh = false;
    int m_pre = 0;
    bool m_space = false;
    bool m_newLine = false;
    bool m_lineStart = true;
};

} // namespace

HtmlText::Result HtmlText::extract(const QByteArray &html, qint64 maxUtf8Bytes)
{
    QStringDecoder decoder(QStringConverter::encodingForHtml(html).value_or(QStringConverter::Utf8));
    Reader reader(maxUtf8Bytes);
    for (qsizetype at = 0; at < html.size() && !reader.full(); at += kPieceBytes) {
        const QByteArrayView piece = QByteArrayView(html).sliced(at, qMin(kPieceBytes, html.size() - at));
        const QString decoded = decoder.decode(piece);
        reader.feed(decoded, at + kPieceBytes >= html.size());
    }
    Result result;
    result.cut = reader.full();
    result.text = reader.take();
    return result;
}
