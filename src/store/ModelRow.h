#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <optional>

struct sqlite3_stmt;

// Typed, lenient access to the columns of one fetched row, by field number.
// A value of the wrong kind or an unreadable JSON list reads as the default.
class RowReader
{
public:
    // Strings that repeat across rows (types, app names, states) share one copy.
    using StringPool = QHash<QByteArray, QString>;

    RowReader(sqlite3_stmt *statement, const int *columnOfField, StringPool *pool = nullptr)
        : m_stmt(statement), m_columns(columnOfField), m_pool(pool)
    {
    }

    bool isNull(int field) const;
    QString text(int field) const;
    std::optional<QString> optText(int field) const;
    QString sharedText(int field) const;
    std::optional<QString> optSharedText(int field) const;
    qint64 integer(int field, qint64 fallback = 0) const;
    std::optional<qint64> optInteger(int field) const;
    bool boolean(int field, bool fallback = false) const;
    QDateTime date(int field) const;
    std::optional<QDateTime> optDate(int field) const;
    std::optional<double> optReal(int field) const;
    QByteArray bytes(int field) const;
    std::optional<QByteArray> optBytes(int field) const;
    QUuid uuid(int field) const;
    QStringList stringList(int field) const;
    std::optional<QStringList> optStringList(int field) const;
    std::optional<QList<QUuid>> optUuidList(int field) const;

private:
    int column(int field) const { return m_columns[field]; }
    sqlite3_stmt *m_stmt;
    const int *m_columns;
    StringPool *m_pool;
};

// Binds field values to the parameters of an insert or update, by field number.
class RowWriter
{
public:
    RowWriter(sqlite3_stmt *statement, const int *parameterOfField)
        : m_stmt(statement), m_params(parameterOfField)
    {
    }

    void setNull(int field);
    void setText(int field, const QString &value);
    void setText(int field, const std::optional<QString> &value);
    void setInteger(int field, qint64 value);
    void setInteger(int field, const std::optional<qint64> &value);
    void setBoolean(int field, bool value);
    void setDate(int field, const QDateTime &value);
    void setDate(int field, const std::optional<QDateTime> &value);
    void setReal(int field, const std::optional<double> &value);
    void setBytes(int field, const QByteArray &value);
    void setBytes(int field, const std::optional<QByteArray> &value);
    void setUuid(int field, const QUuid &value);
    void setStringList(int field, const QStringList &value);
    void setStringList(int field, const std::optional<QStringList> &value);
    void setUuidList(int field, const std::optional<QList<QUuid>> &value);

private:
    int parameter(int field) const { return m_params[field]; }
    void check(int rc);
    sqlite3_stmt *m_stmt;
    const int *m_params;
};

namespace StoreValues {
// The stored text of a UUID: upper-case hexadecimal with hyphens.
QString uuidText(const QUuid &id);
// Milliseconds since 1970 UTC and back (dates read back are in UTC).
qint64 dateValue(const QDateTime &date);
QDateTime dateFromValue(qint64 msecs);
// JSON text of a list of strings.
QByteArray stringListJson(const QStringList &list);
} // namespace StoreValues
