#pragma once

#include <QByteArray>
#include <QMutex>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <optional>

// The user defaults: one key per setting in QSettings (organisation and
// application "Quillbox"). Typed reads convert like the platform's defaults
// do: a missing key reads as false, 0 or nothing.
class UserDefaults
{
public:
    static UserDefaults &standard();

    bool contains(const QString &key) const;
    QVariant object(const QString &key) const;

    bool boolValue(const QString &key) const;
    qint64 integer(const QString &key) const;
    // A stored number (or integral text, as numbers read back from the file
    // come) that fits 32 bits unsigned; nothing for anything else.
    std::optional<quint32> unsignedInt32(const QString &key) const;
    double doubleValue(const QString &key) const;
    std::optional<QString> string(const QString &key) const;
    std::optional<QByteArray> data(const QString &key) const;
    std::optional<QStringList> stringArray(const QString &key) const;

    void set(const QString &key, const QVariant &value);
    void remove(const QString &key);
    void sync();
    // Removes every key (tests).
    void clear();

private:
    UserDefaults();
    mutable QMutex m_mutex;
    std::unique_ptr<QSettings> m_settings;
};
