#include "ThemeFile.h"

#include "DynamicColor.h"
#include "platform/base/JsonWriter.h"
#include "platform/base/Text.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

const QString formatName = QStringLiteral("quillbox-theme");

QString hexString(quint32 rgb) { return QStringLiteral("#%1").arg(rgb & 0xFFFFFF, 6, 16, QLatin1Char('0')).toUpper(); }

bool isLineEnd(char16_t c)
{
    return (c >= 0x0A && c <= 0x0D) || c == 0x85 || c == 0x2028 || c == 0x2029;
}

bool isStripped(char32_t c)
{
    switch (QChar::category(c)) {
    case QChar::Other_Control:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return true;
    default:
        // Bidirectional embeddings, overrides and isolates.
        return (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
    }
}

QString stripControls(const QString &s)
{
    QString out;
    out.reserve(s.size());
    for (char32_t c : s.toUcs4())
        if (!isStripped(c))
            out.append(QString::fromUcs4(&c, 1));
    return out;
}

// The name a file gives when its "name" is empty: the file name without its
// last extension and without any ".quillbox-theme".
QString nameFromFileName(const QString &fileName)
{
    QString name = fileName;
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot >= 0)
        name.truncate(dot);
    name.remove(QStringLiteral(".quillbox-theme"), Qt::CaseInsensitive);
    return name;
}

// The plain text form of a "version" value in the refusal.
QString versionText(const QJsonValue &v)
{
    switch (v.type()) {
    case QJsonValue::Double:
        return QString::fromUtf8(JsonWriter::formatNumber(v.toDouble()));
    case QJsonValue::String:
        return Text::characterPrefix(stripControls(v.toString()), 40);
    case QJsonValue::Bool:
        return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Null:
        return QStringLiteral("null");
    default:
        return QStringLiteral("?");
    }
}

// The lines of a file as the reader counts them: LF, CR, VT, FF, NEL, LS and
// PS each end a line (so CR LF leaves an empty line between).
QStringList fileLines(const QByteArray &data)
{
    const QString text = Text::decodeUtf8(data).value_or(QString());
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (isLineEnd(text[i].unicode())) {
            lines.append(text.mid(start, i - start));
            start = i + 1;
        }
    }
    lines.append(text.mid(start));
    return lines;
}

// Index of the first line holding "token" (in straight quotes), then of the
// first line from there holding "field" when one is given.
std::optional<int> locate(const QString &token, const std::optional<QString> &field, const QStringList &lines)
{
    const QString quotedToken = u'"' + token + u'"';
    for (int i = 0; i < lines.size(); ++i) {
        if (!lines[i].contains(quotedToken))
            continue;
        if (field) {
            const QString quotedField = u'"' + *field + u'"';
            for (int j = i; j < lines.size(); ++j)
                if (lines[j].contains(quotedField))
                    return j;
        }
        return i;
    }
    return std::nullopt;
}

struct Reader {
    QString fileName;
    QStringList lines;

    ThemeImportError error(const QString &message) const { return {message, fileName, {}, {}, {}}; }

    ThemeImportError locatedError(const QString &message, const QString &token,
                                  const std::optional<QString> &field = std::nullopt) const
    {
        ThemeImportError e = error(message);
        const std::optional<int> index = locate(token, field, lines);
        if (!index)
            return e;
        const int i = *index;
        const int first = std::max(i - 1, 0);
        const int last = std::min(i + 1, int(lines.size()) - 1);
        e.line = i + 1;
        e.snippet = lines.mid(first, last - first + 1);
        e.highlight = i - first;
        return e;
    }
};

} // namespace

QByteArray CustomTheme::jsonData() const
{
    QJsonObject colorsObject;
    for (ThemeToken t : ThemeToken::allCases()) {
        const ThemeColorPair p = pair(t);
        colorsObject.insert(t.id(), QJsonObject{{QStringLiteral("light"), hexString(p.light)},
                                                {QStringLiteral("dark"), hexString(p.dark)}});
    }
    const QJsonObject root{
        {QStringLiteral("format"), formatName},
        {QStringLiteral("version"), 1},
        {QStringLiteral("name"), name},
        {QStringLiteral("base"), base.rawValue()},
        {QStringLiteral("colors"), colorsObject},
    };
    return JsonWriter::write(root, {.pretty = true, .sortedKeys = true, .escapeSlashes = false});
}

std::optional<quint32> CustomTheme::parseHex(const QString &text)
{
    const QString s = Text::trimmedWhitespace(text);
    if (s.size() != 7 || Text::characterCount(s) != 7 || s[0] != u'#')
        return std::nullopt;
    quint32 value = 0;
    for (qsizetype i = 1; i < 7; ++i) {
        const int d = Text::hexDigitValue(s[i].unicode());
        if (d < 0)
            return std::nullopt;
        value = (value << 4) | quint32(d);
    }
    return value;
}

ThemeImportOutcome ThemeParser::parse(const QByteArray &data, const QString &fileName)
{
    Reader r{fileName, {}};
    if (data.size() > maxFileSize)
        return r.error(QStringLiteral("This file is too large to be a Quillbox theme."));
    r.lines = fileLines(data);

    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(data, &parseError);
    if (parseError.error != QJsonParseError::NoError || !doc.isObject())
        return r.error(QStringLiteral("This file isn’t valid JSON."));
    const QJsonObject root = doc.object();

    const QJsonValue format = root.value(QStringLiteral("format"));
    if (!format.isString() || format.toString() != formatName)
        return r.error(QStringLiteral("This file isn’t a Quillbox theme."));

    const QJsonValue version = root.value(QStringLiteral("version"));
    if (!version.isDouble() || version.toDouble() != 1.0) {
        const QString v = version.isUndefined() ? QStringLiteral("?") : versionText(version);
        return r.error(QStringLiteral("Theme version ") + v + QStringLiteral(" isn’t supported."));
    }

    AppTheme base = AppTheme::classic;
    if (root.contains(QStringLiteral("base"))) {
        const QJsonValue b = root.value(QStringLiteral("base"));
        const std::optional<AppTheme> family = b.isString() ? AppTheme::fromRawValue(b.toString()) : std::nullopt;
        if (!family)
            return r.locatedError(QStringLiteral("“base” must be \"classic\" or \"playful\"."), QStringLiteral("base"));
        base = *family;
    }
    const QString note = QStringLiteral(" Missing colors fall back to ") + base.displayName() + u'.';

    const QJsonValue nameValue = root.value(QStringLiteral("name"));
    QString name = nameValue.isString() ? Text::trimmed(stripControls(nameValue.toString())) : QString();
    if (name.isEmpty())
        name = stripControls(nameFromFileName(fileName));
    name = Text::characterPrefix(name, maxNameLength);

    CustomTheme theme;
    theme.id = CustomTheme::newId();
    theme.name = name;
    theme.base = base;
    int provided = 0;

    if (root.contains(QStringLiteral("colors"))) {
        const QJsonValue colorsValue = root.value(QStringLiteral("colors"));
        if (!colorsValue.isObject())
            return r.locatedError(QStringLiteral("“colors” must be an object.") + note, QStringLiteral("colors"));
        const QJsonObject colors = colorsValue.toObject();
        for (ThemeToken t : ThemeToken::allCases()) {
            const QString id = t.id();
            if (!colors.contains(id))
                continue;
            const QJsonValue slot = colors.value(id);
            if (!slot.isObject())
                return r.locatedError(QStringLiteral("“") + id
                                          + QStringLiteral("” must have \"light\" and \"dark\" colors.") + note,
                                      id);
            const QJsonObject slotObject = slot.toObject();
            std::optional<quint32> values[2];
            const QString fields[2] = {QStringLiteral("light"), QStringLiteral("dark")};
            for (int f = 0; f < 2; ++f) {
                if (!slotObject.contains(fields[f]))
                    continue;
                const QJsonValue v = slotObject.value(fields[f]);
                values[f] = v.isString() ? CustomTheme::parseHex(v.toString()) : std::nullopt;
                if (!values[f])
                    return r.locatedError(QStringLiteral("“") + id + u'.' + fields[f]
                                              + QStringLiteral("” isn’t a valid hex color.") + note,
                                          id, fields[f]);
            }
            if (!values[0] && !values[1])
                continue;
            const ThemeColorPair fallback = ThemeDefaults::of(base).value(t);
            theme.colors.insert(t, {values[0].value_or(fallback.light), values[1].value_or(fallback.dark)});
            if (values[0] && values[1])
                ++provided;
        }
    }
    return ThemeImportResult{theme, fileName, provided};
}
