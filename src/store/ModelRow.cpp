#include "ModelRow.h"
#include "platform/base/Text.h"

#include "StoreError.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTimeZone>

#include <sqlite3.h>

#include <cmath>

QString StoreValues::uuidText(const QUuid &id) { return id.toString(QUuid::WithoutBraces).toUpper(); }

qint64 StoreValues::dateValue(const QDateTime &date) { return date.toMSecsSinceEpoch(); }

QDateTime StoreValues::dateFromValue(qint64 msecs)
{
    // UTC: making a local-time value costs a time-zone look-up per date.
    return QDateTime::fromMSecsSinceEpoch(msecs, Qt::UTC);
}

QByteArray StoreValues::stringListJson(const QStringList &list)
{
    if (list.isEmpty())
        return QByteArrayLiteral("[]");
    return QJsonDocument(QJsonArray::fromStringList(list)).toJson(QJsonDocument::Compact);
}

namespace {

QByteArrayView columnBytes(sqlite3_stmt *st, int col)
{
    const auto *p = static_cast<const char *>(sqlite3_column_blob(st, col));
    return QByteArrayView(p, sqlite3_column_bytes(st, col));
}

std::optional<QJsonArray> jsonArray(QByteArrayView bytes)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes.toByteArray(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isArray())
        return std::nullopt;
    return doc.array();
}

} // namespace

bool RowReader::isNull(int field) const
{
    return column(field) < 0 || sqlite3_column_type(m_stmt, column(field)) == SQLITE_NULL;
}

QString RowReader::text(int field) const
{
    if (isNull(field))
        return QString();
    const QByteArrayView b = columnBytes(m_stmt, column(field));
    return Text::fromUtf8(b);
}

std::optional<QString> RowReader::optText(int field) const
{
    if (isNull(field))
        return std::nullopt;
    return text(field);
}

QString RowReader::sharedText(int field) const
{
    if (isNull(field))
        return QString();
    if (!m_pool)
        return text(field);
    const QByteArrayView b = columnBytes(m_stmt, column(field));
    const QByteArray key = QByteArray::fromRawData(b.data(), b.size());
    const auto it = m_pool->constFind(key);
    if (it != m_pool->cend())
        return it.value();
    const QString value = Text::fromUtf8(b);
    if (m_pool->size() < 4096)
        m_pool->insert(QByteArray(b.data(), b.size()), value);
    return value;
}

std::optional<QString> RowReader::optSharedText(int field) const
{
    if (isNull(field))
        return std::nullopt;
    return sharedText(field);
}

qint64 RowReader::integer(int field, qint64 fallback) const { return optInteger(field).value_or(fallback); }

std::optional<qint64> RowReader::optInteger(int field) const
{
    if (column(field) < 0)
        return std::nullopt;
    const int col = column(field);
    switch (sqlite3_column_type(m_stmt, col)) {
    case SQLITE_INTEGER:
        return sqlite3_column_int64(m_stmt, col);
    case SQLITE_FLOAT: {
        const double d = sqlite3_column_double(m_stmt, col);
        if (!std::isfinite(d) || std::abs(d) > 9.2e18)
            return std::nullopt;
        return qint64(d);
    }
    case SQLITE_TEXT: {
        bool ok = false;
        const qint64 n = columnBytes(m_stmt, col).toByteArray().toLongLong(&ok);
        return ok ? std::optional<qint64>(n) : std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

bool RowReader::boolean(int field, bool fallback) const
{
    const auto n = optInteger(field);
    return n ? *n != 0 : fallback;
}

QDateTime RowReader::date(int field) const
{
    const auto n = optInteger(field);
    return n ? StoreValues::dateFromValue(*n) : QDateTime();
}

std::optional<QDateTime> RowReader::optDate(int field) const
{
    const auto n = optInteger(field);
    if (!n)
        return std::nullopt;
    return StoreValues::dateFromValue(*n);
}

std::optional<double> RowReader::optReal(int field) const
{
    if (isNull(field))
        return std::nullopt;
    const int col = column(field);
    const int type = sqlite3_column_type(m_stmt, col);
    if (type != SQLITE_FLOAT && type != SQLITE_INTEGER)
        return std::nullopt;
    return sqlite3_column_double(m_stmt, col);
}

QByteArray RowReader::bytes(int field) const
{
    if (isNull(field))
        return QByteArray();
    return columnBytes(m_stmt, column(field)).toByteArray();
}

std::optional<QByteArray> RowReader::optBytes(int field) const
{
    if (isNull(field))
        return std::nullopt;
    return bytes(field);
}

QUuid RowReader::uuid(int field) const
{
    if (isNull(field))
        return QUuid();
    return QUuid::fromString(QLatin1StringView(columnBytes(m_stmt, column(field))));
}

QStringList RowReader::stringList(int field) const { return optStringList(field).value_or(QStringList()); }

std::optional<QStringList> RowReader::optStringList(int field) const
{
    if (isNull(field))
        return std::nullopt;
    const QByteArrayView b = columnBytes(m_stmt, column(field));
    if (b == "[]")
        return QStringList();
    const auto array = jsonArray(b);
    if (!array)
        return std::nullopt;
    QStringList out;
    out.reserve(array->size());
    for (const QJsonValue &v : *array) {
        if (!v.isString())
            return std::nullopt;
        out.append(v.toString());
    }
    return out;
}

std::optional<QList<QUuid>> RowReader::optUuidList(int field) const
{
    if (isNull(field))
        return std::nullopt;
    const auto array = jsonArray(columnBytes(m_stmt, column(field)));
    if (!array)
        return std::nullopt;
    QList<QUuid> out;
    for (const QJsonValue &v : *array) {
        const QUuid id = QUuid::fromString(v.toString());
        if (id.isNull())
            return std::nullopt;
        out.append(id);
    }
    return out;
}

void RowWriter::check(int rc)
{
    if (rc != SQLITE_OK)
        throw StoreError(QStringLiteral("Could not bind a value: ") + QString::fromUtf8(sqlite3_errstr(rc)),
                         StoreError::Kind::Failed, rc);
}

void RowWriter::setNull(int field) { check(sqlite3_bind_null(m_stmt, parameter(field))); }

void RowWriter::setText(int field, const QString &value)
{
    const QByteArray utf8 = value.toUtf8();
    check(sqlite3_bind_text(m_stmt, parameter(field), utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT));
}

void RowWriter::setText(int field, const std::optional<QString> &value)
{
    value ? setText(field, *value) : setNull(field);
}

void RowWriter::setInteger(int field, qint64 value) { check(sqlite3_bind_int64(m_stmt, parameter(field), value)); }

void RowWriter::setInteger(int field, const std::optional<qint64> &value)
{
    value ? setInteger(field, *value) : setNull(field);
}

void RowWriter::setBoolean(int field, bool value) { setInteger(field, value ? 1 : 0); }

void RowWriter::setDate(int field, const QDateTime &value)
{
    value.isValid() ? setInteger(field, StoreValues::dateValue(value)) : setNull(field);
}

void RowWriter::setDate(int field, const std::optional<QDateTime> &value)
{
    value ? setDate(field, *value) : setNull(field);
}

void RowWriter::setReal(int field, const std::optional<double> &value)
{
    if (value && std::isfinite(*value))
        check(sqlite3_bind_double(m_stmt, parameter(field), *value));
    else
        setNull(field);
}

void RowWriter::setBytes(int field, const QByteArray &value)
{
    // An empty blob stays a blob (not NULL) so "present but empty" survives.
    check(sqlite3_bind_blob64(m_stmt, parameter(field), value.isEmpty() ? "" : value.constData(),
                              sqlite3_uint64(value.size()), SQLITE_TRANSIENT));
}

void RowWriter::setBytes(int field, const std::optional<QByteArray> &value)
{
    value ? setBytes(field, *value) : setNull(field);
}

void RowWriter::setUuid(int field, const QUuid &value) { setText(field, StoreValues::uuidText(value)); }

void RowWriter::setStringList(int field, const QStringList &value)
{
    const QByteArray json = StoreValues::stringListJson(value);
    check(sqlite3_bind_text(m_stmt, parameter(field), json.constData(), int(json.size()), SQLITE_TRANSIENT));
}

void RowWriter::setStringList(int field, const std::optional<QStringList> &value)
{
    value ? setStringList(field, *value) : setNull(field);
}

void RowWriter::setUuidList(int field, const std::optional<QList<QUuid>> &value)
{
    if (!value)
        return setNull(field);
    QStringList texts;
    for (const QUuid &id : *value)
        texts.append(StoreValues::uuidText(id));
    setStringList(field, texts);
}
