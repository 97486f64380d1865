#include "QuickLookSyntax.h"

#include <QHash>
#include <QTextBoundaryFinder>

namespace {

// One user-perceived character of the line: where it is and its first code point.
struct Char {
    qsizetype start;
    qsizetype length;
    char32_t first;
};

QList<Char> charactersOf(const QString &line)
{
    QList<Char> chars;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, line);
    qsizetype start = 0;
    while (start < line.size()) {
        qsizetype end = finder.toNextBoundary();
        if (end <= start)
            end = line.size();
        const char32_t first = QStringView(line).mid(start, end - start).toUcs4().value(0);
        chars.append({start, end - start, first});
        start = end;
    }
    return chars;
}

bool isHexDigit(char32_t c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')
           || (c >= 0xFF10 && c <= 0xFF19) || (c >= 0xFF21 && c <= 0xFF26) || (c >= 0xFF41 && c <= 0xFF46);
}

bool isLetter(char32_t c) { return QChar::isLetter(c); }
bool isNumber(char32_t c) { return QChar::isNumber(c); }

} // namespace

const QSet<QString> &QuickLookSyntax::keywords()
{
    static const QSet<QString> words = [] {
        const char *const list[] = {
            "func",     "let",    "var",      "if",        "else",     "guard",  "return",    "for",
            "in",       "while",  "repeat",   "switch",    "case",     "default", "break",    "continue",
            "struct",   "class",  "enum",     "protocol",  "extension", "import", "true",     "false",
            "nil",      "null",   "undefined", "self",     "Self",     "static", "private",   "public",
            "internal", "fileprivate", "override", "init", "try",      "await",  "async",     "throws",
            "throw",    "catch",  "do",       "def",       "function", "const",  "new",       "this",
            "from",     "export", "interface", "type",     "fn",       "pub",    "mut",       "impl",
            "use",      "package", "go",      "where",     "as",       "is",     "some",      "any",
            "lambda",   "with",   "yield",    "elif",      "None",     "True",   "False",     "select",
            "SELECT",   "FROM",   "WHERE"};
        QSet<QString> set;
        for (const char *word : list)
            set.insert(QString::fromLatin1(word));
        return set;
    }();
    return words;
}

QList<QuickLookSyntax::Run> QuickLookSyntax::highlight(const QString &line)
{
    const QList<Char> c = charactersOf(line);
    const qsizetype n = c.size();
    QList<Run> runs;
    const auto append = [&](qsizetype from, qsizetype to, Token token) {  // characters [from, to)
        const qsizetype start = c[from].start;
        const qsizetype length = c[to - 1].start + c[to - 1].length - start;
        if (token == Token::plain && !runs.isEmpty() && runs.last().token == Token::plain)
            runs.last().length += length;
        else
            runs.append({start, length, token});
    };
    const auto is = [&](qsizetype i, char32_t ch) { return i < n && c[i].first == ch && c[i].length == 1; };

    qsizetype i = 0;
    while (i < n) {
        // Comments run to the end of the line.
        bool comment = is(i, '/') && is(i + 1, '/');
        if (!comment && is(i, '#') && is(i + 1, ' ')) {
            comment = true;
            for (qsizetype k = 0; k < i && comment; ++k)
                comment = is(k, ' ') || is(k, '\t');
        }
        if (comment) {
            append(i, n, Token::comment);
            break;
        }
        const char32_t first = c[i].first;
        qsizetype j = i + 1;
        if ((first == '"' || first == '\'' || first == '`') && c[i].length == 1) {
            while (j < n) {
                if (is(j, '\\')) {
                    j += 2;
                    continue;
                }
                if (is(j, first)) {
                    ++j;
                    break;
                }
                ++j;
            }
            j = qMin(j, n);
            append(i, j, Token::literal);
        } else if (isLetter(first) || first == '_') {
            while (j < n && (isLetter(c[j].first) || isNumber(c[j].first) || c[j].first == '_'))
                ++j;
            const QString word = line.mid(c[i].start, c[j - 1].start + c[j - 1].length - c[i].start);
            const Token token = keywords().contains(word) ? Token::keyword
                                : QChar::isUpper(first)   ? Token::typeName
                                                          : Token::plain;
            append(i, j, token);
        } else if (isNumber(first)) {
            while (j < n && (isHexDigit(c[j].first) || is(j, 'x') || is(j, '.') || is(j, '_')))
                ++j;
            append(i, j, Token::number);
        } else {
            append(i, j, Token::plain);
        }
        i = j;
    }
    return runs;
}

QString QuickLookSyntax::styled(const QString &line, const QList<Run> &runs, const QHash<int, QColor> &colors)
{
    const auto escaped = [](QStringView text) {
        QString out;
        out.reserve(text.size());
        for (const QChar ch : text) {
            switch (ch.unicode()) {
            case '&': out += QStringLiteral("&amp;"); break;
            case '<': out += QStringLiteral("&lt;"); break;
            case '>': out += QStringLiteral("&gt;"); break;
            case '"': out += QStringLiteral("&quot;"); break;
            case ' ': out += QStringLiteral("&nbsp;"); break;
            case '\t': out += QStringLiteral("&nbsp;&nbsp;&nbsp;&nbsp;"); break;
            default: out += ch;
            }
        }
        return out;
    };
    QString out;
    for (const Run &run : runs) {
        const QString text = escaped(QStringView(line).mid(run.start, run.length));
        const auto color = colors.constFind(int(run.token));
        if (run.token == Token::plain || color == colors.cend())
            out += text;
        else
            out += QStringLiteral("<font color=\"") + color->name() + QStringLiteral("\">") + text
                   + QStringLiteral("</font>");
    }
    return out;
}

QColor QuickLookColorHelper::fromHex(const QString &text)
{
    const QColor grey = QColor::fromRgbF(0.5f, 0.5f, 0.5f);
    QString digits = text.trimmed();
    digits.remove(u'#');
    if (digits.size() != 6)
        return grey;
    QStringView rest(digits);
    const bool negative = rest.startsWith(u'-');
    if (negative || rest.startsWith(u'+'))
        rest = rest.mid(1);
    if (rest.isEmpty())
        return grey;
    quint64 value = 0;
    for (const QChar ch : rest) {
        const char32_t c = ch.unicode();
        int digit;
        if (c >= '0' && c <= '9')
            digit = int(c - '0');
        else if (c >= 'a' && c <= 'f')
            digit = int(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F')
            digit = int(c - 'A' + 10);
        else
            return grey;
        value = value * 16 + quint64(digit);
    }
    if (negative && value != 0)
        return grey;
    return QColor(int((value >> 16) & 0xff), int((value >> 8) & 0xff), int(value & 0xff));
}
