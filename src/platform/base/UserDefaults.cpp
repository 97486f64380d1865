#include "UserDefaults.h"

#include <QMetaType>

#include <cmath>

UserDefaults::UserDefaults()
    : m_settings(std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                             QStringLiteral("Quillbox"), QStringLiteral("Quillbox")))
{
}

UserDefaults &UserDefaults::standard()
{
    static UserDefaults defaults;
    return defaults;
}

bool UserDefaults::contains(const QString &key) const
{
    QMutexLocker lock(&m_mutex);
    return m_settings->contains(key);
}

QVariant UserDefaults::object(const QString &key) const
{
    QMutexLocker lock(&m_mutex);
    return m_settings->value(key);
}

bool UserDefaults::boolValue(const QString &key) const
{
    const QVariant v = object(key);
    switch (v.metaType().id()) {
    case QMetaType::UnknownType:
        return false;
    case QMetaType::Bool:
        return v.toBool();
    case QMetaType::QString: {
        const QString s = v.toString().trimmed().toLower();
        if (s == u"true" || s == u"yes")
            return true;
        bool ok = false;
        const qint64 n = s.toLongLong(&ok);
        return ok && n != 0;
    }
    default: {
        bool ok = false;
        const double d = v.toDouble(&ok);
        return ok && d != 0;
    }
    }
}

std::optional<qint64> UserDefaults::integer(const QString &key) const
{
    const QVariant v = object(key);
    bool ok = false;
    qint64 n = 0;
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        n = v.toLongLong(&ok);
        break;
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = v.toDouble();
        ok = d == double(qint64(d)) && std::abs(d) < 9.2e18;
        n = ok ? qint64(d) : 0;
        break;
    }
    case QMetaType::QString:
        n = v.toString().trimmed().toLongLong(&ok);
        break;
    default:
        break;
    }
    if (!ok)
        return std::nullopt;
    return n;
}

std::optional<quint32> UserDefaults::unsignedInt32(const QString &key) const
{
    const std::optional<qint64> n = integer(key);
    if (!n || *n < 0 || *n > 0xFFFFFFFFLL)
        return std::nullopt;
    return quint32(*n);
}

double UserDefaults::doubleValue(const QString &key) const
{
    bool ok = false;
    const double d = object(key).toDouble(&ok);
    return ok ? d : 0.0;
}

std::optional<QString> UserDefaults::string(const QString &key) const
{
    const QVariant v = object(key);
    switch (v.metaType().id()) {
    case QMetaType::QString:
        return v.toString();
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Double:
        return v.toString();
    default:
        return std::nullopt;
    }
}

std::optional<QByteArray> UserDefaults::data(const QString &key) const
{
    const QVariant v = object(key);
    if (v.metaType().id() == QMetaType::QByteArray)
        return v.toByteArray();
    return std::nullopt;
}

std::optional<QStringList> UserDefaults::stringArray(const QString &key) const
{
    const QVariant v = object(key);
    if (v.metaType().id() == QMetaType::QStringList)
        return v.toStringList();
    if (v.metaType().id() == QMetaType::QVariantList) {
        QStringList out;
        for (const QVariant &e : v.toList()) {
            if (e.metaType().id() != QMetaType::QString)
                return std::nullopt;
            out.append(e.toString());
        }
        return out;
    }
    return std::nullopt;
}

void UserDefaults::set(const QString &key, const QVariant &value)
{
    QMutexLocker lock(&m_mutex);
    // The settings file writes a list of one string as a plain string, which
    // reads back as a string after a restart; a variant list keeps it a list.
    if (value.metaType().id() == QMetaType::QStringList && value.toStringList().size() == 1) {
        m_settings->setValue(key, QVariantList{value.toStringList().first()});
        return;
    }
    m_settings->setValue(key, value);
}

void UserDefaults::remove(const QString &key)
{
    QMutexLocker lock(&m_mutex);
    m_settings->remove(key);
}

void UserDefaults::sync()
{
    QMutexLocker lock(&m_mutex);
    m_settings->sync();
}

void UserDefaults::clear()
{
    QMutexLocker lock(&m_mutex);
    m_settings->clear();
}
