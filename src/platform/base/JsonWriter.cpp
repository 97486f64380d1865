#include "JsonWriter.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLocale>
#include <QStringList>
#include <QVariant>

#include <algorithm>
#include <cmath>

namespace {

void writeString(QByteArray &out, const QString &s, bool escapeSlashes)
{
    out.append('"');
    const QByteArray utf8 = s.toUtf8();
    for (char ch : utf8) {
        const uchar c = uchar(ch);
        switch (c) {
        case '"': out.append("\\\""); break;
        case '\\': out.append("\\\\"); break;
        case '\n': out.append("\\n"); break;
        case '\r': out.append("\\r"); break;
        case '\t': out.append("\\t"); break;
        case '\b': out.append("\\b"); break;
        case '\f': out.append("\\f"); break;
        case '/':
            out.append(escapeSlashes ? "\\/" : "/");
            break;
        default:
            if (c < 0x20) {
                static const char hex[] = "0123456789abcdef";
                out.append("\\u00");
                out.append(hex[c >> 4]);
                out.append(hex[c & 0xF]);
            } else {
                out.append(char(c));
            }
        }
    }
    out.append('"');
}

void indent(QByteArray &out, int level)
{
    out.append('\n');
    out.append(QByteArray(level * 2, ' '));
}

void writeValue(QByteArray &out, const QJsonValue &v, const JsonWriter::Options &o, int level)
{
    switch (v.type()) {
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        out.append("null");
        break;
    case QJsonValue::Bool:
        out.append(v.toBool() ? "true" : "false");
        break;
    case QJsonValue::Double: {
        // The parser keeps integers that fit 64 bits exact; a double would
        // round those beyond 2^53.
        const QVariant number = v.toVariant();
        if (number.metaType().id() == QMetaType::LongLong)
            out.append(QByteArray::number(number.toLongLong()));
        else
            out.append(JsonWriter::formatNumber(v.toDouble()));
        break;
    }
    case QJsonValue::String:
        writeString(out, v.toString(), o.escapeSlashes);
        break;
    case QJsonValue::Array: {
        const QJsonArray a = v.toArray();
        if (a.isEmpty()) {
            out.append("[]");
            break;
        }
        out.append('[');
        for (qsizetype i = 0; i < a.size(); ++i) {
            if (i)
                out.append(',');
            if (o.pretty)
                indent(out, level + 1);
            writeValue(out, a.at(i), o, level + 1);
        }
        if (o.pretty)
            indent(out, level);
        out.append(']');
        break;
    }
    case QJsonValue::Object: {
        const QJsonObject obj = v.toObject();
        if (obj.isEmpty()) {
            out.append("{}");
            break;
        }
        QStringList keys = obj.keys();
        if (o.sortedKeys) {
            // Ascending by UTF-16 code units, as Foundation sorts keys.
            std::sort(keys.begin(), keys.end(), [](const QString &a, const QString &b) {
                return QStringView(a).compare(QStringView(b), Qt::CaseSensitive) < 0;
            });
        }
        out.append('{');
        for (qsizetype i = 0; i < keys.size(); ++i) {
            if (i)
                out.append(',');
            if (o.pretty)
                indent(out, level + 1);
            writeString(out, keys[i], o.escapeSlashes);
            out.append(o.pretty ? " : " : ":");
            writeValue(out, obj.value(keys[i]), o, level + 1);
        }
        if (o.pretty)
            indent(out, level);
        out.append('}');
        break;
    }
    }
}

} // namespace

QByteArray JsonWriter::formatNumber(double value)
{
    if (!std::isfinite(value))
        return "null";
    if (std::trunc(value) == value && std::fabs(value) < 9007199254740992.0)
        return QByteArray::number(qint64(value));
    return QByteArray::number(value, 'g', QLocale::FloatingPointShortest);
}

QByteArray JsonWriter::write(const QJsonValue &value, const Options &options)
{
    QByteArray out;
    writeValue(out, value, options, 0);
    return out;
}
