#include "JsonWriter.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLocale>
#include <QStringList>
#include <QVariant>

#include <algorithm>
#include <cmath>
#include <numeric>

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

// What the writer reads of a value, for Qt's JSON values and for trees that
// keep numbers as written.
enum class Kind { Null, Bool, Number, String, Array, Object };

Kind kindOf(const QJsonValue &v)
{
    switch (v.type()) {
    case QJsonValue::Bool: return Kind::Bool;
    case QJsonValue::Double: return Kind::Number;
    case QJsonValue::String: return Kind::String;
    case QJsonValue::Array: return Kind::Array;
    case QJsonValue::Object: return Kind::Object;
    default: return Kind::Null;
    }
}
bool booleanOf(const QJsonValue &v) { return v.toBool(); }
QString stringOf(const QJsonValue &v) { return v.toString(); }
QByteArray numberOf(const QJsonValue &v)
{
    // The parser keeps integers that fit 64 bits exact; a double would round
    // those beyond 2^53.
    const QVariant number = v.toVariant();
    if (number.metaType().id() == QMetaType::LongLong)
        return QByteArray::number(number.toLongLong());
    return JsonWriter::formatNumber(v.toDouble());
}
QList<QJsonValue> elementsOf(const QJsonValue &v)
{
    const QJsonArray a = v.toArray();
    return QList<QJsonValue>(a.begin(), a.end());
}
QList<std::pair<QString, QJsonValue>> membersOf(const QJsonValue &v)
{
    const QJsonObject obj = v.toObject();
    QList<std::pair<QString, QJsonValue>> members;
    members.reserve(obj.size());
    for (auto it = obj.begin(); it != obj.end(); ++it)
        members.append({it.key(), it.value()});
    return members;
}

Kind kindOf(const JsonTree &v) { return Kind(int(v.kind)); }
bool booleanOf(const JsonTree &v) { return v.boolean; }
const QString &stringOf(const JsonTree &v) { return v.text; }
QByteArray numberOf(const JsonTree &v) { return v.text.toLatin1(); }
const std::vector<JsonTree> &elementsOf(const JsonTree &v) { return v.elements; }
const std::vector<std::pair<QString, JsonTree>> &membersOf(const JsonTree &v) { return v.members; }

template <typename Value>
void writeValue(QByteArray &out, const Value &v, const JsonWriter::Options &o, int level)
{
    switch (kindOf(v)) {
    case Kind::Null:
        out.append("null");
        break;
    case Kind::Bool:
        out.append(booleanOf(v) ? "true" : "false");
        break;
    case Kind::Number:
        out.append(numberOf(v));
        break;
    case Kind::String:
        writeString(out, stringOf(v), o.escapeSlashes);
        break;
    case Kind::Array: {
        const auto &elements = elementsOf(v);
        if (elements.empty()) {
            out.append("[]");
            break;
        }
        out.append('[');
        for (size_t i = 0; i < size_t(elements.size()); ++i) {
            if (i)
                out.append(',');
            if (o.pretty)
                indent(out, level + 1);
            writeValue(out, elements[i], o, level + 1);
        }
        if (o.pretty)
            indent(out, level);
        out.append(']');
        break;
    }
    case Kind::Object: {
        const auto &members = membersOf(v);
        if (members.empty()) {
            out.append("{}");
            break;
        }
        std::vector<size_t> order(members.size());
        std::iota(order.begin(), order.end(), size_t(0));
        if (o.sortedKeys) {
            // Ascending by UTF-16 code units, as Foundation sorts keys.
            std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
                return QStringView(members[a].first).compare(QStringView(members[b].first), Qt::CaseSensitive) < 0;
            });
        }
        out.append('{');
        for (size_t i = 0; i < order.size(); ++i) {
            if (i)
                out.append(',');
            if (o.pretty)
                indent(out, level + 1);
            writeString(out, members[order[i]].first, o.escapeSlashes);
            out.append(o.pretty ? " : " : ":");
            writeValue(out, members[order[i]].second, o, level + 1);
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

QByteArray JsonWriter::write(const JsonTree &value, const Options &options)
{
    QByteArray out;
    writeValue(out, value, options, 0);
    return out;
}
