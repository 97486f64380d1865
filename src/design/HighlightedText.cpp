#include "HighlightedText.h"

#include <algorithm>

QList<HighlightedText::Piece> HighlightedText::pieces(qsizetype textLength, QList<Utf16Range> ranges)
{
    std::stable_sort(ranges.begin(), ranges.end(),
                     [](const Utf16Range &a, const Utf16Range &b) { return a.location < b.location; });
    QList<Piece> out;
    qsizetype cursor = 0;
    for (const Utf16Range &r : ranges) {
        if (r.location < 0 || r.length <= 0 || r.end() > textLength)
            continue;
        if (cursor < r.location) {
            out.append({cursor, r.location - cursor, false});
            cursor = r.location;
        }
        if (r.end() > cursor) {
            out.append({cursor, r.end() - cursor, true});
            cursor = r.end();
        }
    }
    if (cursor < textLength)
        out.append({cursor, textLength - cursor, false});
    return out;
}

namespace {

// Escapes markup and keeps what styled text would collapse: a run of spaces
// keeps its first space (a place to wrap) and the rest as no-break spaces,
// a tab counts as four spaces, a line break is a break.
QString escaped(QStringView text)
{
    QString out;
    out.reserve(text.size());
    bool afterSpace = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const bool space = c == u' ' || c == u'\t';
        if (space) {
            const int n = c == u'\t' ? 4 : 1;
            for (int k = 0; k < n; ++k) {
                out += afterSpace ? QStringLiteral("&nbsp;") : QStringLiteral(" ");
                afterSpace = true;
            }
            continue;
        }
        afterSpace = false;
        switch (c.unicode()) {
        case u'<': out += QStringLiteral("&lt;"); break;
        case u'>': out += QStringLiteral("&gt;"); break;
        case u'&': out += QStringLiteral("&amp;"); break;
        case u'"': out += QStringLiteral("&quot;"); break;
        case u'\r':
            if (i + 1 < text.size() && text[i + 1] == u'\n')
                break;
            out += QStringLiteral("<br>");
            break;
        case u'\n': out += QStringLiteral("<br>"); break;
        default: out += c;
        }
    }
    return out;
}

} // namespace

QString HighlightedText::styledText(const QString &text, const QList<Utf16Range> &ranges, const QColor &color)
{
    const QString open = QStringLiteral("<font color=\"%1\"><b>").arg(color.name(QColor::HexArgb));
    QString out;
    for (const Piece &p : pieces(text.size(), ranges)) {
        const QString part = escaped(QStringView(text).mid(p.start, p.length));
        out += p.highlighted ? open + part + QStringLiteral("</b></font>") : part;
    }
    return out;
}
